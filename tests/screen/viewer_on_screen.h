#pragma once
// A viewer on a fresh X server with the pointer parked off its window, and what the tests
// conclude from the frames it shows.
#include <cstddef>
#include <vector>

#include "tests/screen/harness.h"

namespace screen_test {

// Off the 1024 x 768 window: no motion reaches the viewer, so it keeps its starting pace.
constexpr int kParkedX = kScreenWidth - 10;
constexpr int kParkedY = kScreenHeight - 10;

struct ViewerOnScreen {
  explicit ViewerOnScreen(bool with_window_manager = false);

  XServer server;
  Input input;
  Screen screen;
  Viewer viewer;
  int first_frame;  // the first frame seen, -1 if none showed up
};

// How many changes of frame make a run worth judging.
constexpr std::size_t kRunChanges = 30;

enum class Direction { kForward, kBackward };

// At the starting pace the test sees nearly every frame: each change is a step in
// `direction`, of one frame but for the odd one the test was too slow to see.
void expect_steady_run(const std::vector<int>& changes, Direction direction);

// At the scrub pace frames come faster than the screen is read: most changes are steps of a
// few frames in `direction`.
void expect_fast_run(const std::vector<int>& changes, Direction direction);

// One key, and the frame the viewer then stands on for half a second; -1 if it does not stop.
int key_and_wait_still(ViewerOnScreen& on_screen, unsigned long keysym);

// One key and the frame the viewer then stands on, `expected`, for half a second.
void expect_key_stops_on(ViewerOnScreen& on_screen, unsigned long keysym, int expected);

}  // namespace screen_test
