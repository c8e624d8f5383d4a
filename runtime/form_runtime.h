#pragma once
// The form runtime: the window's services to the program, over a Platform.
#include <vector>

#include "runtime/form.h"
#include "runtime/form_program.h"
#include "runtime/platform.h"

namespace runtime {

class FormRuntime : public FormServices {
 public:
  FormRuntime(Platform& platform, Form& form);

  // Opens the window, raises Activate on `program` once the window first becomes active, and
  // keeps the window's events flowing while the program does not take them. Returns only if
  // Activate returns. Runtime errors propagate to the caller.
  void run(FormEvents& program);
  // After Activate has returned: delivers the window's events as they come, for ever.
  [[noreturn]] void serve_events();

  PictureRef image_picture(std::string_view control_name) override;
  CallResult put_picture(PictureRef picture) override;
  void pump_events() override;
  CallResult clear_window() override;
  [[noreturn]] void end_program() override;
  std::int64_t counted_loop(const Variant& start, const Variant& step, Variant end) override;

 private:
  void handle_before_activation(const InputEvent& event);
  void deliver_pending();
  void deliver(const InputEvent& event);
  void deliver_button_down(const InputEvent& event);
  void deliver_button_up(const InputEvent& event);
  void deliver_motion(const InputEvent& event);
  // A close request ends the program as the program's own Esc does.
  [[noreturn]] void close();
  bool on_surface(int x, int y) const;

  Platform& platform_;
  Form& form_;
  FormEvents* program_ = nullptr;
  bool activated_ = false;
  bool left_pressed_on_surface_ = false;  // a single press that a release may make a click
  std::vector<InputEvent> pending_;       // taken from the platform, not yet delivered
};

// Runs the program on the runtime; a runtime error goes to the default error report.
[[noreturn]] void run_program(FormRuntime& runtime, FormEvents& program);

}  // namespace runtime
