// Giving the icon catches the X errors of its own requests and no others, and leaves the error
// handler as it found it: in the viewer that is SDL's, which sets the screen back before Xlib's
// default ends the process.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/screen/harness.h"
#include "tests/support/test_names.h"

// After GoogleTest, whose names Xlib's macros would clash with.
#include <X11/Xlib.h>

#include "runtime/x11_icon.h"

namespace screen_test {
namespace {

// Stands for the handler in place before the icon: notes the serials of the errors it is given.
std::vector<unsigned long> serials_seen;
int note_error(Display*, XErrorEvent* error) {
  serials_seen.push_back(error->serial);
  return 0;
}

struct IconCase {
  const char* name;
  bool property_too_long;  // more than the server takes in one request: BadLength
};

void PrintTo(const IconCase& icon_case, std::ostream* out) {
  *out << icon_case.name;
}

constexpr IconCase kIconCases[] = {{"Given", false}, {"PropertyRefused", true}};

runtime::X11Icon icon_for(Display* display, const IconCase& icon_case) {
  runtime::X11Icon icon;
  icon.two_colour = {2, 1, {0xFF000000, 0x00000000}};
  icon.net_wm_icon = {1, 1, 0xFF000000};
  if (icon_case.property_too_long) icon.net_wm_icon.resize(XExtendedMaxRequestSize(display));
  return icon;
}

class X11IconErrorsTest : public testing::TestWithParam<IconCase> {};

TEST_P(X11IconErrorsTest, PassesOnEarlierErrorsAndPutsTheirHandlerBack) {
  XServer server(/*with_window_manager=*/false);
  Display* display = server.display();
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, 0, 0);
  const runtime::X11Icon icon = icon_for(display, GetParam());
  serials_seen.clear();
  XSetErrorHandler(note_error);

  // Not a pixmap: BadPixmap, not yet answered when the icon is given.
  const unsigned long earlier = NextRequest(display);
  XFreePixmap(display, window);
  runtime::give_x11_icon(display, window, icon);
  XSync(display, False);
  EXPECT_EQ(serials_seen, std::vector<unsigned long>{earlier});
  EXPECT_EQ(XSetErrorHandler(note_error), note_error);

  // Refused by the server, so not there.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 3, False,
                     AnyPropertyType, &type, &format, &count, &after, &data);
  if (data != nullptr) XFree(data);
  EXPECT_EQ(count != 0, !GetParam().property_too_long);
}

INSTANTIATE_TEST_SUITE_P(GiveX11Icon, X11IconErrorsTest, testing::ValuesIn(kIconCases),
                         test_support::ByName());

}  // namespace
}  // namespace screen_test
