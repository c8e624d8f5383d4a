#pragma once
// A viewer on a fresh X server with the pointer parked off its window, and what the tests
// conclude from the frames it shows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/screen/harness.h"

namespace screen_test {

// Off the 1024 x 768 window: no motion reaches the viewer, so it keeps its starting pace.
constexpr int kParkedX = kScreenWidth - 10;
constexpr int kParkedY = kScreenHeight - 10;

// Passes after which input sent before them has been acted on: the pass under way, one whose
// yield may have looked for input just before it came, and the pass that acts on it.
constexpr std::uint64_t kPassesToAct = 3;
// Passes over which a standing cycle shows one frame and a running one several.
constexpr std::uint64_t kPassesStill = 6;

// A frame on the screen and the pass that drew it: no pass drew while the screen was read.
struct Sighting {
  std::uint64_t pass;
  int frame;
};

struct ViewerOnScreen {
  explicit ViewerOnScreen(bool with_window_manager = false,
                          const Program& program = viewer_program());

  // The frame the viewer stands on once it has acted on all input sent so far; -1 if it does
  // not stand still (or does not draw).
  int settled_frame();

  // Once the viewer has acted on all input sent so far: frames seen at kRunSightings passes,
  // each known to be the one that pass drew. Fewer if the viewer stops drawing.
  std::vector<Sighting> watch_run();

  XServer server;
  Input input;
  Screen screen;
  Viewer viewer;
  Window window;  // the viewer's window: construction throws if none shows up
  PassCounter passes;
  int first_frame;  // the first frame seen, -1 if none showed up
};

// How many sightings make a run worth judging.
constexpr std::size_t kRunSightings = 30;

enum class Direction { kForward, kBackward };

// A run moves one frame in `direction` in every pass: between two sightings, as many frames as
// passes, however many the test was too slow to see.
void expect_run(const std::vector<Sighting>& run, Direction direction);

// One key, and the frame the viewer then stands on; -1 if it does not stop.
int key_and_settle(ViewerOnScreen& on_screen, unsigned long keysym);

// One key, and the frame the viewer then stands on: `expected`.
void expect_key_stops_on(ViewerOnScreen& on_screen, unsigned long keysym, int expected);

}  // namespace screen_test
