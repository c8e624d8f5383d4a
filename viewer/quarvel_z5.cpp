#include "viewer/quarvel_z5.h"

#include <string>

#include "runtime/runtime_error.h"

using runtime::Variant;

namespace {

Variant integer(std::int16_t value) {
  return Variant::integer(value);
}
Variant text(const char* value) {
  return Variant::string(value);
}

// A 32-bit float constant: the product is formed with it as the program wrote it.
constexpr float kPaceFactor = 30.0f;

}  // namespace

void QuarvelZ5::activate() {
  frames[0] = services_.image_picture("Image1");
  runtime::check(services_.put_picture(frames[0]), "put picture");
  for (int slot = 1; slot <= 23; ++slot) {
    frames[slot] = services_.image_picture("Image" + std::to_string(slot + 1));
    services_.pump_events();
  }

  // The starting state replaces whatever the handlers stored in n and k while gathering.
  n = integer(1);
  k = Variant::long_integer(1000000);

  for (;;) {
    if (n == integer(-1)) {
      l = (l + integer(23)) % integer(24);
      mm = integer(0);
      m = integer(1);
      n = integer(1);
    }
    if (n == integer(3)) {
      l = (l + integer(1)) % integer(24);
      m = integer(0);
      mm = integer(1);
      n = integer(1);
    }
    // The stop commands take back the step that a flagged run is about to make.
    if (n == integer(-2)) {
      l = (l + integer(23) + m + mm) % integer(24);
      mm = integer(0);
      m = integer(0);
      n = integer(0);
    }
    if (n == integer(2)) {
      l = (l + integer(1) - m - mm) % integer(24);
      mm = integer(0);
      m = integer(0);
      n = integer(0);
    }
    if (n != integer(0) && m == integer(0)) l = (l + n) % integer(24);
    if (m == integer(1)) l = (l + integer(23)) % integer(24);

    const std::int32_t index = l.to_long();
    if (index < 0 || index > 23) {
      throw runtime::RuntimeError(
          runtime::ErrorNumber::kSubscriptOutOfRange,
          "Subscript out of range (frame index " + std::to_string(index) + ")");
    }
    runtime::check(services_.put_picture(frames[index]), "put picture");
    frame_delay();
  }
}

void QuarvelZ5::click() {
  if (nm == integer(0)) {
    n1 = n;
    mm1 = mm;
    m1 = m;
  }
  nm = (nm + integer(1)) % integer(2);
  if (nm == integer(0)) {
    n = n1;
    mm = mm1;
    m = m1;
  }
}

void QuarvelZ5::dbl_click() {
  runtime::check(services_.clear_window(), "clear window");
  services_.end_program();
}

void QuarvelZ5::frame_delay() {
  services_.counted_loop(integer(0), integer(1), k);
  services_.pump_events();
}

void QuarvelZ5::key_press(std::int16_t& key_ascii) {
  if (key_ascii == 27) {
    runtime::check(services_.clear_window(), "clear window");
    services_.end_program();
  }
  const Variant typed = runtime::character_string(key_ascii);
  if (typed == text("-")) n = integer(-1);
  if (typed == text("+") || typed == text(",")) n = integer(3);
  if (typed == text("/")) n = integer(-2);
  if (typed == text("*") || typed == text(" ") || typed == text(".")) n = integer(2);
}

void QuarvelZ5::mouse_move(std::int16_t /*button*/, std::int16_t /*shift*/, float x, float y) {
  if (nm == integer(0)) {
    // Exact in double; rounded once, as the 32-bit float product of the three.
    k = Variant::single(runtime::round_to_single(double{x} * double{kPaceFactor} * double{y}));
  }
  if (nm != integer(0)) {
    k = integer(10000);
    n = Variant::single(y) >= yyy ? integer(2) : integer(-2);
    yyy = Variant::single(y);
  }
}
