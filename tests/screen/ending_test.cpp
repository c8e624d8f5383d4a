// The ways the viewer ends: Esc, a double-click, a close request, a signal, and no display.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/screen/viewer_on_screen.h"

// After GoogleTest, whose names Xlib's macros would clash with.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace screen_test {
namespace {

// The four ways the tests ask the viewer to close. Only kNetCloseWindow runs with a window
// manager, which must carry out the request.
enum class CloseRequest { kDeleteWindowMessage, kNetCloseWindow, kSigterm, kSigint };

// Sends a 32-bit-format ClientMessage about window `about` to window `to` with the given event
// mask. It syncs so the server has the event before the test goes on.
void send_client_message(Display* display, Window to, Window about, const char* type, long data0,
                         long data1, long mask) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = about;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = data0;
  event.xclient.data.l[1] = data1;
  XSendEvent(display, to, False, mask, &event);
  XSync(display, False);
}

std::string close_request_name(const testing::TestParamInfo<CloseRequest>& info) {
  // Indexed by the enum's value, so this order must match CloseRequest's.
  const char* names[] = {"DeleteWindowMessage", "NetCloseWindow", "Sigterm", "Sigint"};
  return names[static_cast<int>(info.param)];
}

class CloseRequestTest : public testing::TestWithParam<CloseRequest> {};

TEST_P(CloseRequestTest, EndsTheViewerWithStatusZero) {
  const CloseRequest request = GetParam();
  ViewerOnScreen on_screen(/*with_window_manager=*/request == CloseRequest::kNetCloseWindow);
  ASSERT_GE(on_screen.first_frame, 0) << on_screen.viewer.error_output();
  Display* display = on_screen.server.display();
  const Window window = on_screen.window;
  switch (request) {
    case CloseRequest::kDeleteWindowMessage:
      // The WM_PROTOCOLS message with WM_DELETE_WINDOW in data[0] goes straight to the viewer's
      // window with no event mask.
      send_client_message(display, window, window, "WM_PROTOCOLS",
                          static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)),
                          CurrentTime, NoEventMask);
      break;
    case CloseRequest::kNetCloseWindow:
      // Sent to the root with the substructure masks, so that the window manager receives the
      // request and closes the viewer's window.
      send_client_message(display, DefaultRootWindow(display), window, "_NET_CLOSE_WINDOW",
                          CurrentTime, 2, SubstructureRedirectMask | SubstructureNotifyMask);
      break;
    case CloseRequest::kSigterm:
      // The signals go straight to the viewer process, with no X server involved.
      kill(on_screen.viewer.pid(), SIGTERM);
      break;
    case CloseRequest::kSigint:
      kill(on_screen.viewer.pid(), SIGINT);
      break;
  }
  // wait_exit gives no value if the viewer is still running after kPatience, and that also fails
  // this check.
  EXPECT_EQ(on_screen.viewer.wait_exit(kPatience), 0) << on_screen.viewer.error_output();
}

INSTANTIATE_TEST_SUITE_P(Ending, CloseRequestTest,
                         testing::Values(CloseRequest::kDeleteWindowMessage,
                                         CloseRequest::kNetCloseWindow, CloseRequest::kSigterm,
                                         CloseRequest::kSigint),
                         close_request_name);

enum class State { kRunning, kStopped, kScrubbing };

std::string state_name(const testing::TestParamInfo<State>& info) {
  // Indexed by the enum's value, so this order must match State's.
  const char* names[] = {"Running", "Stopped", "Scrubbing"};
  return names[static_cast<int>(info.param)];
}

class EscapeTest : public testing::TestWithParam<State> {};

TEST_P(EscapeTest, EndsTheViewerWithStatusZero) {
  ViewerOnScreen on_screen;
  ASSERT_GE(on_screen.first_frame, 0) << on_screen.viewer.error_output();
  if (GetParam() == State::kStopped) {
    // The period key puts the viewer in the stopped state. key_and_settle returns a negative frame
    // when no frame settles.
    ASSERT_GE(key_and_settle(on_screen, XK_period), 0);
  } else if (GetParam() == State::kScrubbing) {
    // A click at (500, 300) followed by a move to (500, 400) gives scrub mode. A frame must settle
    // before Esc is sent.
    on_screen.input.move_pointer(500, 300);
    on_screen.input.click();
    on_screen.input.move_pointer(500, 400);  // scrub mode stops the cycle
    ASSERT_GE(on_screen.settled_frame(), 0);
  }
  on_screen.input.key(XK_Escape);
  EXPECT_EQ(on_screen.viewer.wait_exit(kPatience), 0) << on_screen.viewer.error_output();
}

INSTANTIATE_TEST_SUITE_P(Ending, EscapeTest,
                         testing::Values(State::kRunning, State::kStopped, State::kScrubbing),
                         state_name);

TEST(Ending, ADoubleClickEndsTheViewerWithStatusZero) {
  ViewerOnScreen on_screen;
  ASSERT_GE(on_screen.first_frame, 0) << on_screen.viewer.error_output();
  on_screen.input.move_pointer(500, 300);
  // Two clicks at one point, sent back to back.
  on_screen.input.double_click();
  EXPECT_EQ(on_screen.viewer.wait_exit(kPatience), 0) << on_screen.viewer.error_output();
}

TEST(Ending, NoDisplayIsAOneLineErrorAndAFailure) {
  // With no server, the viewer starts with neither DISPLAY nor WAYLAND_DISPLAY set.
  Viewer viewer(nullptr);
  const std::optional<int> status = viewer.wait_exit(kPatience);
  ASSERT_TRUE(status.has_value()) << "the viewer did not end";
  EXPECT_NE(*status, 0);
  const std::string error = viewer.error_output();
  EXPECT_NE(error.find("cannot open the window: no display"), std::string::npos) << error;
  // The only newline must be the last character, so the error is exactly one line.
  EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
}

}  // namespace
}  // namespace screen_test
