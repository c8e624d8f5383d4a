#pragma once
// The window and its controls, as start-up builds them from the window description.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/picture.h"

namespace runtime {

enum class ControlType : std::uint8_t { kPictureBox = 0x00, kWindow = 0x0D, kImage = 0x18 };

// A rectangle in pixels.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A user coordinate scale: the surface's inner area spans width x height units.
struct UserScale {
  float left = 0.0f;
  float top = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

struct WindowSettings {
  std::string caption;
  PixelRect area;           // the inner area, on the screen
  bool borderless = true;   // no frame, title bar, window menu or buttons
  bool in_taskbar = false;  // taskbar and pager entry
};

struct Control {
  std::uint8_t id = 0;
  std::string name;
  ControlType type = ControlType::kImage;
  Control* parent = nullptr;
  std::vector<Control*> children;
  PixelRect area;  // within the parent
  bool visible = true;
  PictureRef picture;  // an image control's picture; the surface's shown picture
};

// The window: its settings, its display surface and every control, indexed by id.
struct Form {
  std::string class_name;  // the window's own record name
  WindowSettings window;
  UserScale surface_scale;                         // the display surface's coordinate scale
  std::vector<std::unique_ptr<Control>> controls;  // controls[0] is the window itself
  Control* surface = nullptr;                      // the picture box that fills the window

  // The control with this name, or nullptr.
  Control* find(std::string_view name) const;
};

}  // namespace runtime
