#include "runtime/x11_icon.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>
#include <utility>

#include "runtime/runtime_error.h"

namespace runtime {
namespace {

ArgbImage read_image(ProgramIcon::Xpm xpm, const std::string& name) {
  Result<ArgbImage> result = read_xpm(xpm);
  if (!result.has_value()) {
    const Error& error = result.error();
    throw RuntimeError(ErrorNumber::kInvalidPicture,
                       "cannot read the program icon's " + name + " image, string " +
                           std::to_string(error.offset.value_or(0)) + ": " + error.message);
  }
  return std::move(result).value();
}

// One bit a pixel, rows padded to whole bytes, lowest bit leftmost, as XCreateBitmapFromData
// takes it.
std::vector<char> bitmap_bits(const ArgbImage& image, bool (*set)(std::uint32_t argb)) {
  const int stride = (image.width + 7) / 8;
  std::vector<char> bits(static_cast<std::size_t>(stride) * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (set(image.argb[static_cast<std::size_t>(y) * image.width + x])) {
        bits[static_cast<std::size_t>(y) * stride + x / 8] |= static_cast<char>(1 << (x % 8));
      }
    }
  }
  return bits;
}

bool opaque(std::uint32_t argb) {
  return (argb >> 24) != 0;
}

// A set bit shows in the manager's foreground colour, normally black: the darker colour.
bool dark(std::uint32_t argb) {
  const std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return opaque(argb) && r * 299 + g * 587 + b * 114 < 128 * 1000;
}

// Xlib's default error handler ends the process, and SDL's own passes errors on to it. The icon
// is decoration: while it is given, a refused request is noted instead, and that part left out.
class CaughtXErrors {
 public:
  explicit CaughtXErrors(Display* display) : display_(display) {
    // Errors of earlier requests are not the icon's: they go to the handler that was there.
    XSync(display_, False);
    caught_ = this;
    previous_ = XSetErrorHandler(note_error);
  }
  ~CaughtXErrors() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
    caught_ = nullptr;
  }
  CaughtXErrors(const CaughtXErrors&) = delete;
  CaughtXErrors& operator=(const CaughtXErrors&) = delete;

  unsigned long next_request() const { return NextRequest(display_); }

  // Whether the server refused any request from `first` on; waits for all its answers.
  bool refused_since(unsigned long first) {
    XSync(display_, False);
    return last_refused_ >= first;
  }

 private:
  // The handler is one for the whole process, and takes no context: the catch under way is kept
  // here. Other connections' errors are not the icon's.
  static int note_error(Display* display, XErrorEvent* error) {
    if (display != caught_->display_) return caught_->previous_(display, error);
    caught_->last_refused_ = error->serial;
    return 0;
  }

  static inline CaughtXErrors* caught_ = nullptr;
  Display* display_;
  XErrorHandler previous_ = nullptr;
  unsigned long last_refused_ = 0;  // the serial of the last refused request, 0 for none
};

// The two-colour image as WM_HINTS' icon pixmap and its mask. When the server refuses either
// pixmap, no icon pixmap at all: the hints must not name one that does not exist.
void give_icon_pixmap(Display* display, ::Window window, const ArgbImage& image,
                      CaughtXErrors& errors) {
  const auto width = static_cast<unsigned>(image.width);
  const auto height = static_cast<unsigned>(image.height);
  const unsigned long first = errors.next_request();
  // The pixmaps stay for as long as the window: a manager may read them at any time. The
  // server frees them when SDL closes its connection.
  const Pixmap pixmap =
      XCreateBitmapFromData(display, window, bitmap_bits(image, dark).data(), width, height);
  const Pixmap mask =
      XCreateBitmapFromData(display, window, bitmap_bits(image, opaque).data(), width, height);
  if (errors.refused_since(first)) {
    // Free whichever was made; freeing one that was refused is one more error, caught as well.
    XFreePixmap(display, pixmap);
    XFreePixmap(display, mask);
    return;
  }
  // Keep the hints SDL has set (input, initial state): add the icon to them.
  XWMHints* hints = XGetWMHints(display, window);
  if (hints == nullptr) hints = XAllocWMHints();
  if (hints == nullptr) return;
  hints->flags |= IconPixmapHint | IconMaskHint;
  hints->icon_pixmap = pixmap;
  hints->icon_mask = mask;
  XSetWMHints(display, window, hints);
  XFree(hints);
}

}  // namespace

X11Icon read_x11_icon(const ProgramIcon& icon) {
  X11Icon x11;
  if (!icon.two_colour.empty()) x11.two_colour = read_image(icon.two_colour, "two-colour");
  for (std::size_t i = 0; i < icon.colours.size(); ++i) {
    const ArgbImage image = read_image(icon.colours[i], "colour image " + std::to_string(i + 1));
    x11.net_wm_icon.push_back(image.width);
    x11.net_wm_icon.push_back(image.height);
    x11.net_wm_icon.insert(x11.net_wm_icon.end(), image.argb.begin(), image.argb.end());
  }
  return x11;
}

void give_x11_icon(Display* display, ::Window window, const X11Icon& icon) {
  CaughtXErrors errors(display);
  if (!icon.net_wm_icon.empty()) {
    // Format 32 data goes to Xlib as longs, whatever their size. A refused property is simply
    // not there: nothing to undo.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.net_wm_icon.data()),
                    static_cast<int>(icon.net_wm_icon.size()));
  }
  if (!icon.two_colour.argb.empty()) give_icon_pixmap(display, window, icon.two_colour, errors);
}

}  // namespace runtime
