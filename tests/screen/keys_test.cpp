// The keys, typed on the main keyboard and on the numeric keypad.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/screen/viewer_on_screen.h"
#include "tests/support/test_names.h"

// After GoogleTest, whose names Xlib's macros would clash with.
#include <X11/keysym.h>

namespace screen_test {
namespace {

struct KeySet {
  const char* name;
  bool num_lock;
  unsigned long stop_forward;  // stops, or steps forward when stopped
  unsigned long stop_back;     // stops, or steps back when stopped
  unsigned long backward;
  unsigned long forward;
};

const KeySet kKeySets[] = {
    {"PeriodSlashMinusPlus", false, XK_period, XK_slash, XK_minus, XK_plus},
    {"SpaceComma", false, XK_space, XK_slash, XK_minus, XK_comma},
    {"Asterisk", false, XK_asterisk, XK_slash, XK_minus, XK_plus},
    // The keypad's "." key, which types KP_Decimal only with NumLock on.
    {"KeypadDecimal", true, XK_KP_Delete, XK_KP_Divide, XK_KP_Subtract, XK_KP_Add},
    {"KeypadMultiply", false, XK_KP_Multiply, XK_KP_Divide, XK_KP_Subtract, XK_KP_Add},
};

void PrintTo(const KeySet& keys, std::ostream* out) {
  *out << keys.name;
}

class KeysTest : public testing::TestWithParam<KeySet> {};

TEST_P(KeysTest, StopStepRunBackwardAndRunForward) {
  const KeySet& keys = GetParam();
  ViewerOnScreen on_screen;
  ASSERT_GE(on_screen.first_frame, 0) << on_screen.viewer.error_output();
  Input& input = on_screen.input;
  input.set_num_lock(keys.num_lock);

  const int stopped = key_and_settle(on_screen, keys.stop_forward);
  ASSERT_GE(stopped, 0) << "the cycle did not stop";
  expect_key_stops_on(on_screen, keys.stop_forward, (stopped + 1) % kFrameCount);
  expect_key_stops_on(on_screen, keys.stop_back, stopped);

  input.key(keys.backward);
  expect_run(on_screen.watch_run(), Direction::kBackward);

  const int stopped_again = key_and_settle(on_screen, keys.stop_back);
  ASSERT_GE(stopped_again, 0) << "the cycle did not stop";

  input.key(keys.forward);
  expect_run(on_screen.watch_run(), Direction::kForward);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysTest, testing::ValuesIn(kKeySets), test_support::ByName());

TEST(Keys, OtherKeysChangeNothing) {
  ViewerOnScreen on_screen;
  ASSERT_GE(on_screen.first_frame, 0) << on_screen.viewer.error_output();
  const int stopped = key_and_settle(on_screen, XK_period);
  ASSERT_GE(stopped, 0) << "the cycle did not stop";
  for (unsigned long keysym : {XK_a, XK_5, XK_Return, XK_KP_Enter, XK_BackSpace, XK_Tab, XK_Left,
                               XK_F1, XK_Shift_L, XK_Control_L, XK_Alt_L}) {
    on_screen.input.key(keysym);
  }
  // Passes drawn after the last key show that the viewer has read them all.
  EXPECT_EQ(on_screen.settled_frame(), stopped);
  on_screen.input.key(XK_Escape);
  EXPECT_EQ(on_screen.viewer.wait_exit(kPatience), 0);
}

}  // namespace
}  // namespace screen_test
