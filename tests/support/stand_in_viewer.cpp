/*
 * Builds a Form from controls made in order by add_control. The lambda keeps ownership in
 * form.controls and returns a raw pointer, which the code uses to set the surface's area and each
 * Image's picture.
 */
#include "tests/support/stand_in_viewer.h"

#include <memory>
#include <string>
#include <utility>

namespace test_support {

runtime::Form stand_in_viewer_form(runtime::Platform& platform) {
  using runtime::ControlType;
  runtime::Form form;
  auto add_control = [&form](std::string name, ControlType type) {
    auto control = std::make_unique<runtime::Control>();
    control->name = std::move(name);
    control->type = type;
    form.controls.push_back(std::move(control));
    return form.controls.back().get();
  };
  add_control("QuarvelZ5", ControlType::kWindow);
  form.surface = add_control("Picture1", ControlType::kPictureBox);
  form.surface->area = {0, 0, 1024, 768};
  form.surface_scale = {0.0f, 0.0f, 14.882805824279785f, 29.84375f};
  for (int slot = 0; slot < 24; ++slot) {
    // slot runs from 0 to 23 and so fits in a byte: Image1 gets shade 0 and Image24 gets shade 23.
    const auto shade = static_cast<std::uint8_t>(slot);
    add_control("Image" + std::to_string(slot + 1), ControlType::kImage)->picture =
        platform.make_picture({1, 1, {shade, shade, shade}});
  }
  return form;
}

}  // namespace test_support
