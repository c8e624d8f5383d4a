#pragma once
// The program icon where X window managers read it: the colour images, several sizes at once,
// in _NET_WM_ICON; the two-colour image as WM_HINTS' one-bit icon pixmap with its mask.
#include <X11/Xlib.h>

#include <vector>

#include "runtime/platform.h"
#include "runtime/xpm_image.h"

namespace runtime {

struct X11Icon {
  std::vector<long> net_wm_icon;  // per image: width, height, then its ARGB pixels
  ArgbImage two_colour;
};

// Reads the icon's images. Throws RuntimeError kInvalidPicture naming the image and string.
X11Icon read_x11_icon(const ProgramIcon& icon);

// Sets the properties on a window not yet shown, so the manager finds them when it takes it.
// What the server refuses is left out, without a word: the icon is no reason to stop.
void give_x11_icon(Display* display, ::Window window, const X11Icon& icon);

}  // namespace runtime
