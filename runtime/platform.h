#pragma once
// The platform half of the form runtime: one window with one drawing surface, its raw
// input, and pictures in the platform's own pixel format. The SDL backend implements it for
// the real program; a scripted backend implements it for tests.
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/form.h"
#include "runtime/picture.h"

namespace runtime {

struct InputEvent {
  enum class Kind {
    kFocusGained,     // the window became active
    kExposed,         // the surface must be repainted
    kCloseRequested,  // window manager close, SIGINT, SIGTERM
    kButtonDown,
    kButtonUp,
    kMotion,
    kCharacter,  // a typed character, its 8-bit code in `character`
  };
  Kind kind = Kind::kExposed;
  int x = 0;  // pointer pixel position on the surface; outside it while captured
  int y = 0;
  int button = 0;        // kButtonDown/Up: 1 left, 2 middle, 3 right
  int clicks = 0;        // kButtonDown: 1 for a single press, 2 for a double-click's second
  int buttons_held = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int shift_state = 0;   // bit 0 shift, bit 1 ctrl, bit 2 alt
  std::uint8_t character = 0;
};

// The program's icon, for the places window managers look for one. Each image is XPM text, one
// string per line as an .xpm file's C form holds it, compiled into the program.
struct ProgramIcon {
  using Xpm = std::span<const char* const>;
  Xpm two_colour;            // for managers that take a one-bit icon
  std::vector<Xpm> colours;  // the same icon in colour, one image per size
};

class Platform {
 public:
  virtual ~Platform() = default;
  // The icon the window is given when it opens. Throws RuntimeError if an image is unreadable.
  virtual void set_program_icon(const ProgramIcon& icon) = 0;
  // Shows the window, black, and asks for the keyboard focus. Throws RuntimeError.
  virtual void open_window(const WindowSettings& settings) = 0;
  // Makes a picture in the platform's format from decoded pixels. Throws RuntimeError.
  virtual PictureRef make_picture(const RgbImage& image) = 0;
  // Draws the picture at the surface's top-left corner, unscaled, over black, and presents
  // it; nullptr shows black. Returns false on failure.
  virtual bool show_picture(const PictureRef& picture) = 0;
  // Presents the surface again as it was last drawn.
  virtual void repaint() = 0;
  // Appends every pending input event, oldest first; never waits.
  virtual void poll_events(std::vector<InputEvent>& out) = 0;
  // As poll_events, but first waits until at least one event is pending.
  virtual void wait_events(std::vector<InputEvent>& out) = 0;
  // Closes the window and ends the process with this status.
  [[noreturn]] virtual void exit_process(int status) = 0;
};

}  // namespace runtime
