// What the viewer plays when nobody touches it.
#include <gtest/gtest.h>

#include "tests/screen/viewer_on_screen.h"

namespace screen_test {
namespace {

// Frame 0 stands only while the frames are gathered, a millisecond or less before the first
// pass puts frame 1, so the screen may show either first; from there the run goes in order.
TEST(Playback, StartsFromFrameZeroAndRunsForwardOneFrameAtATime) {
  ViewerOnScreen on_screen;
  ASSERT_GE(on_screen.first_frame, 0) << on_screen.viewer.error_output();
  EXPECT_LE(on_screen.first_frame, 1);
  expect_run(on_screen.watch_run(), Direction::kForward);
}

}  // namespace
}  // namespace screen_test
