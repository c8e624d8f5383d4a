// A click and the pointer's vertical motion: scrub mode, and back to the run saved by the click.
#include <gtest/gtest.h>

#include "tests/screen/viewer_on_screen.h"

// After GoogleTest, whose names Xlib's macros would clash with.
#include <X11/keysym.h>

namespace screen_test {
namespace {

constexpr int kX = 500;

// Enters scrub mode and stops the cycle with a first downward motion; the frame it stands on.
int enter_scrub_mode(ViewerOnScreen& on_screen) {
  on_screen.input.move_pointer(kX, 300);
  on_screen.input.click();
  on_screen.input.move_pointer(kX, 340);
  return on_screen.settled_frame();
}

void expect_motion_stops_on(ViewerOnScreen& on_screen, int x, int y, int expected) {
  on_screen.input.move_pointer(x, y);
  EXPECT_EQ(on_screen.settled_frame(), expected);
}

TEST(Mouse, MotionInScrubModeStepsAndASecondClickResumesTheRun) {
  ViewerOnScreen on_screen;
  ASSERT_GE(on_screen.first_frame, 0) << on_screen.viewer.error_output();
  const int stopped = enter_scrub_mode(on_screen);
  ASSERT_GE(stopped, 0) << "scrub mode did not stop the cycle";

  const int next = (stopped + 1) % kFrameCount;
  expect_motion_stops_on(on_screen, kX, 380, next);        // down: forward
  expect_motion_stops_on(on_screen, kX, 350, stopped);     // up: back
  expect_motion_stops_on(on_screen, kX + 150, 350, next);  // sideways: forward

  on_screen.input.click();
  expect_run(on_screen.watch_run(), Direction::kForward);
}

TEST(Mouse, ASecondClickResumesABackwardRun) {
  ViewerOnScreen on_screen;
  ASSERT_GE(on_screen.first_frame, 0) << on_screen.viewer.error_output();
  on_screen.input.key(XK_minus);
  ASSERT_GE(enter_scrub_mode(on_screen), 0) << "scrub mode did not stop the cycle";
  on_screen.input.move_pointer(kX + 150, 400);  // off the first click, which is long past
  on_screen.input.click();
  expect_run(on_screen.watch_run(), Direction::kBackward);
}

TEST(Mouse, ASecondClickKeepsAStoppedCycleStopped) {
  ViewerOnScreen on_screen;
  ASSERT_GE(on_screen.first_frame, 0) << on_screen.viewer.error_output();
  const int stopped = key_and_settle(on_screen, XK_period);
  ASSERT_GE(stopped, 0) << "the cycle did not stop";
  const int next = (stopped + 1) % kFrameCount;
  ASSERT_EQ(enter_scrub_mode(on_screen), next);
  on_screen.input.click();
  EXPECT_EQ(on_screen.settled_frame(), next);
}

}  // namespace
}  // namespace screen_test
