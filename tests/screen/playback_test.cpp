// What the viewer plays when nobody touches it.
#include <gtest/gtest.h>

#include "tests/screen/steering.h"

namespace screen_test {
namespace {

TEST(Playback, ShowsFrameZeroFirst) {
  ViewerOnScreen on_screen;
  EXPECT_EQ(on_screen.first_frame, 0) << on_screen.viewer.error_output();
}

TEST(Playback, RunsForwardOneFrameAtATime) {
  ViewerOnScreen on_screen;
  expect_steady_run(on_screen.screen.watch_changes(kRunChanges, 30s), Direction::kForward);
}

}  // namespace
}  // namespace screen_test
