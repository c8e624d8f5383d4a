/*
 * Runs the window for one program over a Platform. run opens the window and handles only exposure
 * and close requests until the window gains focus; it keeps any later events in pending_ and then
 * raises Activate. serve_events waits for and delivers events for ever. pump_events, which the
 * program calls from its handlers, polls and delivers in the same way, so handlers run nested
 * inside that call. Button presses and releases on the display surface become Click or DblClick,
 * and motion is mapped into the surface's user scale. A close request clears the window and exits
 * with status 0.
 */
#include "runtime/form_runtime.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "runtime/counted_loop.h"
#include "runtime/runtime_error.h"

namespace runtime {

FormRuntime::FormRuntime(Platform& platform, Form& form) : platform_(platform), form_(form) {}

void FormRuntime::run(FormEvents& program) {
  // Checked before the window opens, because delivery and on_surface dereference form_.surface
  // without testing it.
  if (form_.surface == nullptr) {
    throw RuntimeError(ErrorNumber::kControlNotFound, "Control not found (display surface)");
  }
  program_ = &program;
  platform_.open_window(form_.window);
  while (!activated_) {
    platform_.wait_events(pending_);
    std::size_t handled = 0;
    // Stops right after the focus event. For example, from [Exposed, FocusGained, ButtonDown] two
    // events are handled and ButtonDown stays pending.
    while (handled < pending_.size() && !activated_) {
      handle_before_activation(pending_[handled++]);
    }
    // What came after the focus stays pending for the program's first yield.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(handled));
  }
  program.activate();
}

void FormRuntime::serve_events() {
  // Never returns; the process ends only through close or the program's end_program.
  for (;;) {
    platform_.wait_events(pending_);
    deliver_pending();
  }
}

PictureRef FormRuntime::image_picture(std::string_view control_name) {
  const Control* control = form_.find(control_name);
  if (control == nullptr || control->type != ControlType::kImage) {
    throw RuntimeError(ErrorNumber::kControlNotFound, "Control not found (no image control named " +
                                                          std::string(control_name) + ")");
  }
  return control->picture;
}

CallResult FormRuntime::put_picture(PictureRef picture) {
  // The surface's picture changes only after the platform has shown it, so it keeps matching the
  // screen after a failure.
  if (!platform_.show_picture(picture)) return CallResult::kFailed;
  form_.surface->picture = std::move(picture);
  return CallResult::kOk;
}

void FormRuntime::pump_events() {
  platform_.poll_events(pending_);
  deliver_pending();
}

// The program draws nothing on the window's own surface: the display surface covers it.
CallResult FormRuntime::clear_window() {
  return CallResult::kOk;
}

void FormRuntime::end_program() {
  platform_.exit_process(0);
  std::abort();  // only a broken platform returns from exit_process
}

std::int64_t FormRuntime::counted_loop(const Variant& start, const Variant& step, Variant end) {
  return runtime::counted_loop(start, step, std::move(end));
}

void FormRuntime::handle_before_activation(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kFocusGained:
      activated_ = true;
      break;
    case InputEvent::Kind::kExposed:
      platform_.repaint();
      break;
    case InputEvent::Kind::kCloseRequested:
      close();  // ends the program
      break;
    default:
      break;  // no program code runs before activation
  }
}

void FormRuntime::deliver_pending() {
  // Taken out first, so that a handler that yields again starts from an empty buffer.
  const std::vector<InputEvent> batch = std::exchange(pending_, {});
  for (const InputEvent& event : batch) deliver(event);
}

void FormRuntime::deliver(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kFocusGained:
      break;  // Activate is raised once only
    case InputEvent::Kind::kExposed:
      platform_.repaint();
      break;
    case InputEvent::Kind::kCloseRequested:
      close();  // ends the program
      break;
    case InputEvent::Kind::kButtonDown:
      deliver_button_down(event);
      break;
    case InputEvent::Kind::kButtonUp:
      deliver_button_up(event);
      break;
    case InputEvent::Kind::kMotion:
      deliver_motion(event);
      break;
    case InputEvent::Kind::kCharacter: {
      std::int16_t key_ascii = event.character;
      program_->key_press(key_ascii);
      break;
    }
  }
}

void FormRuntime::deliver_button_down(const InputEvent& event) {
  // Only the left button counts, and only inside the surface.
  if (event.button != 1 || !on_surface(event.x, event.y)) return;
  if (event.clicks >= 2) {
    left_pressed_on_surface_ = false;  // a double-click's second release is no click
    program_->dbl_click();
  } else {
    // A press with clicks of 0 clears the flag, so only a true single press can become a click.
    left_pressed_on_surface_ = event.clicks == 1;
  }
}

void FormRuntime::deliver_button_up(const InputEvent& event) {
  // The flag is cleared on every left release, so a press on the surface followed by a release off
  // it gives no click and does not carry over.
  if (event.button != 1 || !std::exchange(left_pressed_on_surface_, false)) return;
  if (on_surface(event.x, event.y)) program_->click();
}

void FormRuntime::deliver_motion(const InputEvent& event) {
  // The scale spans the surface's pixels; the sum is formed in double and rounded once.
  const UserScale& scale = form_.surface_scale;
  const double width = form_.surface->area.width;
  const double height = form_.surface->area.height;
  // For example, with a scale left of 0 and width of 100 on a 400-pixel-wide surface, x = 200
  // gives 0 + 200 * 100 / 400 = 50.
  const float x = static_cast<float>(double{scale.left} + event.x * double{scale.width} / width);
  const float y = static_cast<float>(double{scale.top} + event.y * double{scale.height} / height);
  // Masked to the three defined bits of each field.
  program_->mouse_move(static_cast<std::int16_t>(event.buttons_held & 7),
                       static_cast<std::int16_t>(event.shift_state & 7), x, y);
}

void FormRuntime::close() {
  check(clear_window(), "clear window");
  // The qualified call runs this class's own end_program rather than dispatching through an
  // override.
  FormRuntime::end_program();
}

bool FormRuntime::on_surface(int x, int y) const {
  const PixelRect& area = form_.surface->area;
  // The range is half-open, so x = width falls outside the surface.
  return x >= 0 && y >= 0 && x < area.width && y < area.height;
}

// run returns only once Activate has returned, and serve_events never returns. Only a RuntimeError
// from either is caught and reported; other exceptions pass through.
void run_program(FormRuntime& runtime, FormEvents& program) {
  try {
    runtime.run(program);
    runtime.serve_events();
  } catch (const RuntimeError& error) {
    report_error_and_exit(error);
  }
}

}  // namespace runtime
