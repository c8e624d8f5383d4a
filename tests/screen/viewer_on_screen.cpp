#include "tests/screen/viewer_on_screen.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace screen_test {
namespace {

const XServer& parking_pointer(Input& input, const XServer& server) {
  input.move_pointer(kParkedX, kParkedY);
  return server;
}

Window found_window(Viewer& viewer, const XServer& server) {
  const Window window = viewer.wait_window(server, kPatience);
  if (window == 0) throw std::runtime_error("no viewer window: " + viewer.error_output());
  return window;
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
  if (!passes.wait_for(passes.count() + kPassesToAct, kPatience)) return -1;
  const int frame = screen.frame_shown();
  const std::uint64_t until = passes.count() + kPassesStill;
  bool still = true;
  const bool counted = wait_until(kPatience, [&] {
    still = screen.frame_shown() == frame;
    return !still || passes.count() >= until;
  });
  return counted && still && screen.frame_shown() == frame ? frame : -1;
}

void expect_steady_run(const std::vector<int>& changes, Direction direction) {
  ASSERT_GE(changes.size(), kRunChanges) << "the cycle does not run";
  int single_steps = 0;
  for (std::size_t i = 1; i < changes.size(); ++i) {
    const int step = step_between(changes[i - 1], changes[i]) * sign_of(direction);
    EXPECT_TRUE(step >= 1 && step <= 3)
        << "frame " << changes[i - 1] << " then frame " << changes[i];
    single_steps += step == 1;
  }
  EXPECT_GE(single_steps * 5, static_cast<int>(changes.size() - 1) * 4)
      << "too few single steps: " << single_steps << " of " << changes.size() - 1;
}

void expect_fast_run(const std::vector<int>& changes, Direction direction) {
  ASSERT_GE(changes.size(), kRunChanges) << "the cycle does not run";
  int along = 0;
  int against = 0;
  for (std::size_t i = 1; i < changes.size(); ++i) {
    const int step = step_between(changes[i - 1], changes[i]) * sign_of(direction);
    along += step > 0 && step < 12;
    against += step < 0;
  }
  EXPECT_GT(along, 3 * against) << along << " steps along the run, " << against << " against";
}

int key_and_settle(ViewerOnScreen& on_screen, unsigned long keysym) {
  on_screen.input.key(keysym);
  return on_screen.settled_frame();
}

void expect_key_stops_on(ViewerOnScreen& on_screen, unsigned long keysym, int expected) {
  EXPECT_EQ(key_and_settle(on_screen, keysym), expected);
}

}  // namespace screen_test
