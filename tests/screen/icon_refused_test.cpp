// The icon is decoration: when the X server refuses what giving it needs, the viewer goes on
// without the refused part, and without a word.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/screen/viewer_on_screen.h"
#include "tests/support/test_names.h"

// After GoogleTest, whose names Xlib's macros would clash with.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

namespace screen_test {
namespace {

// One case of the test: `name` labels it, `refused` becomes the shim's list, and the two flags say
// which form of the icon should still be on the window: the _NET_WM_ICON property, or the one-bit
// pixmap and mask named in the WM hints.
struct Refusal {
  const char* name;
  const char* refused;  // what the preloaded shim has the server refuse
  bool keeps_net_wm_icon;
  bool keeps_icon_pixmap;
};

constexpr Refusal kRefusals[] = {
    {"EveryBitmap", "bitmaps", true, false},
    {"SecondBitmapAfterTheFirstIsMade", "second-bitmap", true, false},
    {"IconProperty", "property", false, true},
    {"PropertyAndBitmaps", "property,bitmaps", false, false},
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so
// failures name the case instead of dumping its bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

// Puts env in front of the viewer's command, keeping its nice level; for PropertyAndBitmaps the
// viewer starts with the shim preloaded and QUARVEL_REFUSE_ICON=property,bitmaps.
Program refusing_viewer(const Refusal& refusal) {
  Program program = viewer_program();
  program.command.insert(program.command.begin(),
                         {"env", std::string("LD_PRELOAD=") + QUARVEL_REFUSE_ICON_SHIM,
                          std::string("QUARVEL_REFUSE_ICON=") + refusal.refused});
  return program;
}

// A zero wait only polls. Failure messages then carry the exit status, or "runs" if the viewer has
// not ended, along with whatever it wrote.
std::string how_it_stands(Viewer& viewer) {
  const std::optional<int> status = viewer.wait_exit(0ms);
  return (status ? "the viewer ended with status " + std::to_string(*status) : "the viewer runs") +
         "; it wrote: " + viewer.error_output();
}

// The width and height of each image of _NET_WM_ICON; empty when there is no such property.
std::vector<long> net_wm_icon_sizes(Display* display, Window window) {
  const Property icon = read_property(display, window, "_NET_WM_ICON");
  const std::vector<long>& longs = icon.longs;
  std::vector<long> sizes;
  // Any other type gives no sizes, including 0 for a window without the property.
  if (icon.type != XA_CARDINAL) return sizes;
  // The walk goes from header to header. Each image is a width, a height, then width times height
  // pixels. With 32,32 and 16,16, `at` goes 0, 1026, 1284, which gives {32, 32, 16, 16}.
  for (std::size_t at = 0; at + 2 <= longs.size();) {
    const long width = longs[at], height = longs[at + 1];
    sizes.insert(sizes.end(), {width, height});
    // A size that is not positive is still recorded, but it ends the walk, since stepping past it
    // would not move forward.
    if (width <= 0 || height <= 0) break;
    at += 2 + static_cast<std::size_t>(width * height);
  }
  return sizes;
}

// True only when the server reports the drawable's geometry and it is 32 by 32 at depth 1.
bool is_32_by_32_bitmap(Display* display, Pixmap pixmap) {
  Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  return XGetGeometry(display, pixmap, &root, &x, &y, &width, &height, &border, &depth) != 0 &&
         width == 32 && height == 32 && depth == 1;
}

// The pixmaps held by the client that made `window`: in the viewer, SDL makes none of its own,
// so these are the icon's.
int pixmaps_held(Display* display, Window window) {
  // Returns -1 when the query fails or no client's id range holds the window.
  int client_count = 0;
  XResClient* clients = nullptr;
  if (XResQueryClients(display, &client_count, &clients) == 0) return -1;
  int pixmaps = -1;
  for (int i = 0; i < client_count; ++i) {
    // A client owns the window when the window's id, with the client's mask bits cleared, equals
    // the client's base.
    if ((window & ~clients[i].resource_mask) != clients[i].resource_base) continue;
    int type_count = 0;
    XResType* types = nullptr;
    // On failure this leaves the result at -1.
    if (XResQueryClientResources(display, clients[i].resource_base, &type_count, &types) == 0) {
      break;
    }
    const Atom pixmap_type = XInternAtom(display, "PIXMAP", False);
    pixmaps = 0;
    for (int t = 0; t < type_count; ++t) {
      // A client with no pixmaps has no PIXMAP entry, so the count stays 0.
      if (types[t].resource_type == pixmap_type) pixmaps = static_cast<int>(types[t].count);
    }
    XFree(types);
  }
  XFree(clients);
  return pixmaps;
}

class IconRefusedTest : public testing::TestWithParam<Refusal> {};

// Runs the viewer under the refusal with no window manager. It checks that the viewer plays
// forward, that exactly the unrefused forms of the icon remain, and that the viewer still runs and
// has written nothing.
TEST_P(IconRefusedTest, TheViewerPlaysWithTheRestOfTheIconAndSaysNothing) {
  const Refusal& refusal = GetParam();
  ViewerOnScreen on_screen(/*with_window_manager=*/false, refusing_viewer(refusal));
  Viewer& viewer = on_screen.viewer;
  ASSERT_GE(on_screen.first_frame, 0) << how_it_stands(viewer);
  expect_run(on_screen.watch_run(), Direction::kForward);

  Display* display = on_screen.server.display();
  const Window window = on_screen.window;
  EXPECT_EQ(net_wm_icon_sizes(display, window),
            refusal.keeps_net_wm_icon ? (std::vector<long>{32, 32, 16, 16}) : std::vector<long>{});
  XWMHints* hints = XGetWMHints(display, window);
  ASSERT_NE(hints, nullptr) << "SDL's own hints are gone";
  const long icon_flags = hints->flags & (IconPixmapHint | IconMaskHint);
  const Pixmap pixmap = hints->icon_pixmap;
  const Pixmap mask = hints->icon_mask;
  XFree(hints);
  if (refusal.keeps_icon_pixmap) {
    EXPECT_EQ(icon_flags, IconPixmapHint | IconMaskHint);
    EXPECT_TRUE(is_32_by_32_bitmap(display, pixmap));
    EXPECT_TRUE(is_32_by_32_bitmap(display, mask));
  } else {
    EXPECT_EQ(icon_flags, 0) << "the hints name a pixmap that does not exist";
  }
  // The two pixmaps are the bitmap and its mask. A refusal must leave none behind, including the
  // first bitmap that was made in the second-bitmap case.
  EXPECT_EQ(pixmaps_held(display, window), refusal.keeps_icon_pixmap ? 2 : 0);

  EXPECT_FALSE(viewer.wait_exit(0ms).has_value()) << how_it_stands(viewer);
  EXPECT_EQ(viewer.error_output(), "");
}

INSTANTIATE_TEST_SUITE_P(Refused, IconRefusedTest, testing::ValuesIn(kRefusals),
                         test_support::ByName());

}  // namespace
}  // namespace screen_test
