#pragma once
// The form runtime: the window's services to the program, over a Platform.
#include <vector>

#include "form.h"
#include "form_program.h"
#include "platform.h"

namespace runtime {

class FormRuntime : public FormServices {
 public:
  FormRuntime(Platform& platform, Form& form);

  // Opens the window, raises Activate on `program` once the window first becomes active, and
  // keeps the window's events flowing while the program does not take them. Returns only if
  // Activate returns. Runtime errors propagate to the caller.
  void run(FormEvents& program);

  PictureRef image_picture(std::string_view control_name) override;
  CallResult put_picture(PictureRef picture) override;
  void pump_events() override;
  CallResult clear_window() override;
  [[noreturn]] void end_program() override;

 private:
  // Implementation's choice: pending press state, the program, an event buffer, ...
  Platform& platform_;
  Form& form_;
  FormEvents* program_ = nullptr;
};

// Runs the program on the form; a runtime error goes to the default error report.
[[noreturn]] void run_program(Platform& platform, Form& form, FormEvents& program);

}  // namespace runtime
