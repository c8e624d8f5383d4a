// The viewer's window as a window manager sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/screen/harness.h"

// After GoogleTest, whose names Xlib's macros would clash with.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace screen_test {
namespace {

const std::string kCaption =
    "Quarvel   Z-5 VazuVuvazo   ZodaduzuzErevozur (as RidureRuzureVerivi)              "
    "Use: SpaceBar + - / * mouse , .      ESC to Quit";

std::vector<std::string> atom_names(Display* display, const Property& property) {
  std::vector<std::string> names;
  for (long atom : property.longs) {
    char* name = XGetAtomName(display, static_cast<Atom>(atom));
    names.emplace_back(name);
    XFree(name);
  }
  return names;
}

TEST(WindowOnScreen, IsBorderlessFixedAtTheTopLeftWithNoTaskbarOrPagerEntry) {
  XServer server(/*with_window_manager=*/true);
  Viewer viewer(&server);
  Display* display = server.display();
  const Window window = viewer.wait_window(server, kPatience);
  ASSERT_NE(window, 0u) << viewer.error_output();
  // The manager has taken the window once it has set the frame's extents and the actions it
  // allows, and shown the window: each comes in a request of its own.
  Property extents;
  Property allowed;
  XWindowAttributes attributes{};
  const bool taken = wait_until(kPatience, [&] {
    extents = read_property(display, window, "_NET_FRAME_EXTENTS");
    allowed = read_property(display, window, "_NET_WM_ALLOWED_ACTIONS");
    return !extents.longs.empty() && !allowed.longs.empty() &&
           XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  });
  ASSERT_TRUE(taken) << "extents " << extents.longs.size() << ", allowed actions "
                     << allowed.longs.size() << ", map state " << attributes.map_state;
  EXPECT_EQ(extents.longs, (std::vector<long>{0, 0, 0, 0}));

  int left = -1;
  int top = -1;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(attributes.width, 1024);
  EXPECT_EQ(attributes.height, 768);

  const std::vector<std::string> state =
      atom_names(display, read_property(display, window, "_NET_WM_STATE"));
  EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR"), state.end());
  EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_PAGER"), state.end());

  // No frame to drag, and nothing the manager offers instead.
  const std::vector<std::string> actions = atom_names(display, allowed);
  for (const char* refused : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE",
                              "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
    EXPECT_EQ(std::find(actions.begin(), actions.end(), refused), actions.end()) << refused;
  }
  EXPECT_NE(std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_CLOSE"), actions.end());

  const Property net_name = read_property(display, window, "_NET_WM_NAME");
  const Property name = read_property(display, window, "WM_NAME");
  EXPECT_EQ(std::string(net_name.bytes.begin(), net_name.bytes.end()), kCaption);
  EXPECT_EQ(std::string(name.bytes.begin(), name.bytes.end()), kCaption);
}

// Each image of _NET_WM_ICON as width x height, once its pixels are found drawn.
std::vector<std::string> drawn_icon_sizes(const std::vector<long>& icon) {
  std::vector<std::string> sizes;
  for (std::size_t at = 0; at + 2 <= icon.size();) {
    const long width = icon[at], height = icon[at + 1];
    at += 2;
    if (width <= 0 || height <= 0 || icon.size() - at < static_cast<std::size_t>(width * height)) {
      sizes.push_back("cut short");
      break;
    }
    const auto pixels = icon.begin() + static_cast<std::ptrdiff_t>(at);
    const auto opaque = std::count_if(pixels, pixels + width * height,
                                      [](long argb) { return ((argb >> 24) & 0xFF) != 0; });
    if (opaque > 0) sizes.push_back(std::to_string(width) + "x" + std::to_string(height));
    at += static_cast<std::size_t>(width * height);
  }
  return sizes;
}

// Set bits of a one-bit pixmap: the icon's drawing, or its mask.
int set_bits(Display* display, Pixmap pixmap, unsigned width, unsigned height) {
  XImage* image = XGetImage(display, pixmap, 0, 0, width, height, 1, XYPixmap);
  if (image == nullptr) return -1;
  int count = 0;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x)
      count += XGetPixel(image, static_cast<int>(x), static_cast<int>(y)) != 0;
  }
  XDestroyImage(image);
  return count;
}

TEST(WindowOnScreen, CarriesTheProgramIconWhereWindowManagersLook) {
  XServer server(/*with_window_manager=*/false);
  Viewer viewer(&server);
  Display* display = server.display();
  const Window window = viewer.wait_window(server, kPatience);
  ASSERT_NE(window, 0u) << viewer.error_output();
  // The window is found as soon as it exists; the icon is there once it is shown.
  XWindowAttributes attributes{};
  wait_until(kPatience, [&] {
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  });
  ASSERT_EQ(attributes.map_state, IsViewable);

  const Property icon = read_property(display, window, "_NET_WM_ICON");
  EXPECT_EQ(drawn_icon_sizes(icon.longs), (std::vector<std::string>{"32x32", "16x16"}));

  XWMHints* hints = XGetWMHints(display, window);
  ASSERT_NE(hints, nullptr);
  const long flags = hints->flags;
  const Pixmap pixmap = hints->icon_pixmap;
  const Pixmap mask = hints->icon_mask;
  XFree(hints);
  ASSERT_TRUE((flags & IconPixmapHint) != 0 && (flags & IconMaskHint) != 0);
  for (const Pixmap bitmap : {pixmap, mask}) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    ASSERT_NE(XGetGeometry(display, bitmap, &root, &x, &y, &width, &height, &border, &depth), 0);
    EXPECT_EQ(width, 32u);
    EXPECT_EQ(height, 32u);
    EXPECT_EQ(depth, 1u);
  }
  // Drawn in both colours within an outline that leaves the corners clear.
  const int drawn = set_bits(display, pixmap, 32, 32);
  const int masked = set_bits(display, mask, 32, 32);
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, masked);
  EXPECT_LT(masked, 32 * 32);
}

TEST(WindowOnScreen, TakesTheFocusAndShowsAFrame) {
  XServer server(/*with_window_manager=*/true);
  Viewer viewer(&server);
  Screen screen(server.display());
  const Window window = viewer.wait_window(server, kPatience);
  ASSERT_NE(window, 0u) << viewer.error_output();
  // Activation waits for the focus, so the window holds it once a frame shows.
  ASSERT_GE(screen.wait_any_frame(kPatience), 0) << viewer.error_output();
  Window focus = 0;
  int revert_to = 0;
  XGetInputFocus(server.display(), &focus, &revert_to);
  EXPECT_EQ(focus, window);
  // The manager learns of it in its own time, and says so on the root window.
  const std::vector<long> expected_active{static_cast<long>(window)};
  Property active;
  const bool announced = wait_until(kPatience, [&] {
    active =
        read_property(server.display(), DefaultRootWindow(server.display()), "_NET_ACTIVE_WINDOW");
    return active.longs == expected_active;
  });
  EXPECT_TRUE(announced) << "_NET_ACTIVE_WINDOW holds " << testing::PrintToString(active.longs);
}

}  // namespace
}  // namespace screen_test
