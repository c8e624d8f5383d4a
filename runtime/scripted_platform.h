#pragma once
// A Platform driven by a script, for tests: no window, no screen, no clock. Each poll or wait
// takes the next batch of input events; when the script runs out it throws ScriptFinished so a
// test can stop a program that never returns and look at its state.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "runtime/platform.h"

namespace runtime {

// Thrown by poll_events and wait_events when no batch is left.
struct ScriptFinished {};

// Thrown by exit_process in place of ending the process.
struct ProgramEnded {
  int status = 0;
};

// A picture that keeps its pixels, so tests can tell pictures apart.
class ScriptedPicture : public Picture {
 public:
  explicit ScriptedPicture(RgbImage image)
      : Picture(image.width, image.height), image_(std::move(image)) {}
  const RgbImage& image() const { return image_; }

 private:
  RgbImage image_;
};

class ScriptedPlatform : public Platform {
 public:
  using Batch = std::vector<InputEvent>;

  // Queues the batch that the next poll or wait not yet scripted takes.
  void add_batch(Batch batch) { script_.push_back(std::move(batch)); }
  void add_empty_batches(int count);

  // Called at the start of every poll_events, with the number of polls before it.
  std::function<void(int poll_index)> on_poll;

  // Every picture shown, in order (nullptr for black).
  const std::vector<PictureRef>& shown() const { return shown_; }
  // Every call in order: "icon", "open", "show", "repaint", "poll", "wait", "exit <status>".
  const std::vector<std::string>& calls() const { return calls_; }
  int polls() const { return polls_; }
  const WindowSettings& window() const { return window_; }
  const ProgramIcon& icon() const { return icon_; }

  void set_program_icon(const ProgramIcon& icon) override;
  void open_window(const WindowSettings& settings) override;
  PictureRef make_picture(const RgbImage& image) override;
  bool show_picture(const PictureRef& picture) override;
  void repaint() override;
  void poll_events(std::vector<InputEvent>& out) override;
  void wait_events(std::vector<InputEvent>& out) override;
  [[noreturn]] void exit_process(int status) override;

  // When false, show_picture reports a failure (and records nothing).
  bool show_succeeds = true;

 private:
  void take_batch(std::vector<InputEvent>& out);

  std::deque<Batch> script_;
  std::vector<PictureRef> shown_;
  std::vector<std::string> calls_;
  WindowSettings window_;
  ProgramIcon icon_;
  int polls_ = 0;
};

// Event makers for scripts.
InputEvent focus_gained();
InputEvent exposed();
InputEvent close_requested();
InputEvent motion(int x, int y, int buttons_held = 0);
InputEvent button_down(int x, int y, int clicks, int button = 1);
InputEvent button_up(int x, int y, int button = 1);
InputEvent character(std::uint8_t code);

}  // namespace runtime
