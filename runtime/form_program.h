#pragma once
// The seam between a window class and the form runtime: the events the runtime raises on
// the program, and the services the program calls.
#include <cstdint>
#include <string_view>

#include "runtime/picture.h"
#include "runtime/variant.h"

namespace runtime {

// Handlers of the window class. The runtime raises them on the program's one thread: Activate
// from its own loop, every other one only inside pump_events(), nested in that call.
class FormEvents {
 public:
  virtual ~FormEvents() = default;
  virtual void activate() = 0;
  virtual void click() = 0;
  virtual void dbl_click() = 0;
  virtual void key_press(std::int16_t& key_ascii) = 0;
  virtual void mouse_move(std::int16_t button, std::int16_t shift, float x, float y) = 0;
};

// Whether a service call succeeded; the caller raises a failure as a runtime error.
enum class [[nodiscard]] CallResult{kOk, kFailed};

// What the form runtime does for the program.
class FormServices {
 public:
  virtual ~FormServices() = default;
  // The picture an image control holds; raises a RuntimeError for an unknown control.
  virtual PictureRef image_picture(std::string_view control_name) = 0;
  // Shows the picture on the display surface: on screen when the next pump_events returns.
  virtual CallResult put_picture(PictureRef picture) = 0;
  // Delivers every pending window event to its handler, in arrival order, then returns.
  virtual void pump_events() = 0;
  virtual CallResult clear_window() = 0;
  // Ends the program at once with status 0.
  [[noreturn]] virtual void end_program() = 0;
  // The runtime's counted loop (counted_loop.h); returns the number of counts.
  virtual std::int64_t counted_loop(const Variant& start, const Variant& step, Variant end) = 0;
};

// Raises a failed call as the runtime error kCallFailed naming the call.
void check(CallResult result, std::string_view call);

}  // namespace runtime
