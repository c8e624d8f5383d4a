/*
 * Brings up a server, input, screen reader, viewer, its window and a pass counter as one object,
 * and builds the tests' shared checks on them. Drawn passes serve as the clock. A frame counts as
 * settled only after kPassesToAct passes, so earlier input has been read, and then kPassesStill
 * more passes that show the same frame. A run is sampled at one frame per pass, and between two
 * sightings the frame must have moved as many steps, modulo 24, as passes were drawn.
 */
#include "tests/screen/viewer_on_screen.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace screen_test {
namespace {

// Called inside the viewer's initializer so the pointer is parked before the viewer starts; it
// returns the server so the result can be passed straight on.
const XServer& parking_pointer(Input& input, const XServer& server) {
  input.move_pointer(kParkedX, kParkedY);
  return server;
}

// Throws instead of returning 0, so construction fails with the viewer's error output.
Window found_window(Viewer& viewer, const XServer& server) {
  const Window window = viewer.wait_window(server, kPatience);
  if (window == 0) throw std::runtime_error("no viewer window: " + viewer.error_output());
  return window;
}

// Waits until the viewer has acted on all input sent so far.
bool input_acted_on(PassCounter& passes) {
  return passes.wait_for(passes.count() + kPassesToAct, kPatience);
}

int sign_of(Direction direction) {
  return direction == Direction::kForward ? 1 : -1;
}

}  // namespace

ViewerOnScreen::ViewerOnScreen(bool with_window_manager, const Program& program)
    : server(with_window_manager),
      input(server.display()),
      screen(server.display()),
      viewer(&parking_pointer(input, server), program),
      window(found_window(viewer, server)),
      passes(server.display(), window),
      first_frame(screen.wait_any_frame(kPatience)) {
  // Frame 0 stands while the frames are gathered, when a key or a click would be overwritten
  // by the loop's starting state: the tests begin once the loop has shown another frame.
  if (first_frame == 0) screen.wait_frame_other_than(0, kPatience);
}

int ViewerOnScreen::settled_frame() {
  if (!input_acted_on(passes)) return -1;
  const int frame = screen.frame_shown();
  const std::uint64_t until = passes.count() + kPassesStill;
  bool still = true;
  // A changed frame ends the wait early with `still` false; otherwise the wait ends once
  // kPassesStill passes have been drawn.
  const bool counted = wait_until(kPatience, [&] {
    still = screen.frame_shown() == frame;
    return !still || passes.count() >= until;
  });
  // Gives -1 on a timeout, on a change during the wait, or on a change after the last sample.
  return counted && still && screen.frame_shown() == frame ? frame : -1;
}

std::vector<Sighting> ViewerOnScreen::watch_run() {
  std::vector<Sighting> run;
  if (!input_acted_on(passes)) return run;
  wait_until(kPatience, [&] {
    const std::uint64_t pass = passes.count();
    const int frame = screen.frame_shown();
    // A sighting is kept only if the count did not move while the frame was read, so the frame
    // belongs to that pass, and only one is kept per pass.
    if (frame >= 0 && passes.count() == pass && (run.empty() || run.back().pass != pass)) {
      run.push_back({pass, frame});
    }
    return run.size() >= kRunSightings;
  });
  return run;
}

void expect_run(const std::vector<Sighting>& run, Direction direction) {
  ASSERT_GE(run.size(), kRunSightings) << "the cycle does not run";
  for (std::size_t i = 1; i < run.size(); ++i) {
    // Sightings 5 passes apart, going from frame 8 to frame 3 in a backward run, give a step of -5
    // times -1, which is 5, and that matches. Adding 24 before the modulo keeps negative steps in
    // 0..23.
    const auto passes = static_cast<int>((run[i].pass - run[i - 1].pass) % kFrameCount);
    const int frames = step_between(run[i - 1].frame, run[i].frame) * sign_of(direction);
    EXPECT_EQ((frames + kFrameCount) % kFrameCount, passes)
        << "frame " << run[i - 1].frame << " then, " << run[i].pass - run[i - 1].pass
        << " passes later, frame " << run[i].frame;
  }
}

int key_and_settle(ViewerOnScreen& on_screen, unsigned long keysym) {
  on_screen.input.key(keysym);
  return on_screen.settled_frame();
}

void expect_key_stops_on(ViewerOnScreen& on_screen, unsigned long keysym, int expected) {
  EXPECT_EQ(key_and_settle(on_screen, keysym), expected);
}

}  // namespace screen_test
