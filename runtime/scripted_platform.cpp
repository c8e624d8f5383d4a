/*
 * Implements the scripted Platform. Each overridden call except make_picture appends its name to
 * calls_, and the two event calls hand over queued batches in order. poll_events first runs
 * on_poll with the count of earlier polls, so a test can act between polls; wait_events neither
 * runs on_poll nor counts. When the queue is empty, either call throws ScriptFinished, and
 * exit_process throws ProgramEnded after recording its status, so a running program unwinds back
 * to the test. The free event makers set only the fields their kind uses.
 */
#include "runtime/scripted_platform.h"

#include <memory>
#include <string>
#include <utility>

namespace runtime {

void ScriptedPlatform::add_empty_batches(int count) {
  // Each empty batch lets one poll or wait return with no input, so a program's loop can run that
  // many more times before the script ends.
  for (int i = 0; i < count; ++i) add_batch({});
}

void ScriptedPlatform::set_program_icon(const ProgramIcon& icon) {
  calls_.push_back("icon");
  icon_ = icon;
}

void ScriptedPlatform::open_window(const WindowSettings& settings) {
  calls_.push_back("open");
  window_ = settings;
}

PictureRef ScriptedPlatform::make_picture(const RgbImage& image) {
  return std::make_shared<const ScriptedPicture>(image);
}

bool ScriptedPlatform::show_picture(const PictureRef& picture) {
  // A failing show returns before recording anything, so shown() and calls() list only the
  // pictures that were accepted.
  if (!show_succeeds) return false;
  calls_.push_back("show");
  shown_.push_back(picture);
  return true;
}

void ScriptedPlatform::repaint() {
  calls_.push_back("repaint");
}

void ScriptedPlatform::poll_events(std::vector<InputEvent>& out) {
  calls_.push_back("poll");
  // on_poll sees the index before this poll is counted, so the first poll gets 0.
  if (on_poll) on_poll(polls_);
  ++polls_;
  take_batch(out);
}

void ScriptedPlatform::wait_events(std::vector<InputEvent>& out) {
  calls_.push_back("wait");
  take_batch(out);
}

void ScriptedPlatform::exit_process(int status) {
  calls_.push_back("exit " + std::to_string(status));
  throw ProgramEnded{status};
}

void ScriptedPlatform::take_batch(std::vector<InputEvent>& out) {
  if (script_.empty()) throw ScriptFinished{};
  // The batch is appended, keeping whatever the caller already had in out.
  out.insert(out.end(), script_.front().begin(), script_.front().end());
  script_.pop_front();
}

namespace {

InputEvent of_kind(InputEvent::Kind kind) {
  InputEvent event;
  event.kind = kind;
  return event;
}

}  // namespace

InputEvent focus_gained() {
  return of_kind(InputEvent::Kind::kFocusGained);
}
InputEvent exposed() {
  return of_kind(InputEvent::Kind::kExposed);
}
InputEvent close_requested() {
  return of_kind(InputEvent::Kind::kCloseRequested);
}

InputEvent motion(int x, int y, int buttons_held) {
  InputEvent event = of_kind(InputEvent::Kind::kMotion);
  event.x = x;
  event.y = y;
  event.buttons_held = buttons_held;
  return event;
}

InputEvent button_down(int x, int y, int clicks, int button) {
  InputEvent event = of_kind(InputEvent::Kind::kButtonDown);
  event.x = x;
  event.y = y;
  event.clicks = clicks;
  event.button = button;
  return event;
}

InputEvent button_up(int x, int y, int button) {
  InputEvent event = of_kind(InputEvent::Kind::kButtonUp);
  event.x = x;
  event.y = y;
  event.button = button;
  return event;
}

InputEvent character(std::uint8_t code) {
  InputEvent event = of_kind(InputEvent::Kind::kCharacter);
  event.character = code;
  return event;
}

}  // namespace runtime
