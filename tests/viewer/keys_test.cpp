/*
 * Calls the viewer's key_press handler directly through press(), and runs whole cycles through
 * walk and ViewerHarness. press() checks that the handler leaves its argument unchanged, and it
 * turns ProgramEnded into a true result after checking for status 0. The cases tie seven codes to
 * values of the command word n and check that Esc ends with exit 0. They also show that every
 * other code, letters included, leaves n alone, that the last command before a pass wins, and what
 * keys do while gathering.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/viewer/viewer_harness.h"

namespace {

using ::testing::ElementsAre;

struct KeyCase {
  std::int16_t code;
  std::optional<Variant> command;  // none: n unchanged
};

// Feeds one code straight to the handler and returns whether the program ended.
bool press(ViewerHarness& harness, std::int16_t code) {
  // The handler gets a variable, so any write to its argument shows up in the check after the
  // call.
  std::int16_t key_ascii = code;
  try {
    harness.viewer.key_press(key_ascii);
  } catch (const runtime::ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
    return true;
  }
  EXPECT_EQ(key_ascii, code) << "the handler changed its argument";
  return false;
}

TEST(KeyPress, KeyTableSetsTheCommandWord) {
  const std::vector<KeyCase> cases = {
      {45, I(-1)}, {43, I(3)}, {44, I(3)}, {47, I(-2)}, {42, I(2)}, {32, I(2)}, {46, I(2)},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    ViewerHarness harness;
    EXPECT_FALSE(press(harness, c.code));
    EXPECT_TRUE(harness.viewer.n.same_as(*c.command)) << harness.viewer.n;
    // The key sets n only: every other field is still Empty.
    for (const Variant* other : {&harness.viewer.l, &harness.viewer.m, &harness.viewer.mm,
                                 &harness.viewer.k, &harness.viewer.nm, &harness.viewer.yyy}) {
      EXPECT_EQ(other->kind(), Variant::Kind::kEmpty);
    }
  }
}

TEST(KeyPress, EscClearsTheWindowAndEnds) {
  ViewerHarness harness;
  EXPECT_TRUE(press(harness, 27));
  EXPECT_THAT(harness.platform.calls(), ElementsAre("exit 0"));
}

TEST(KeyPress, EveryOtherCodeChangesNothing) {
  // Esc and the seven command characters are skipped. n starts at 1, so any change would show.
  const std::string commands = "\x1B-+,/* .";
  for (int code = 0; code <= 255; ++code) {
    if (commands.find(static_cast<char>(code)) != std::string::npos) continue;
    SCOPED_TRACE("code " + std::to_string(code));
    ViewerHarness harness;
    harness.viewer.n = I(1);
    EXPECT_FALSE(press(harness, static_cast<std::int16_t>(code)));
    EXPECT_TRUE(harness.viewer.n.same_as(I(1)));
  }
}

TEST(KeyPress, LettersDigitsEnterAndBackspaceLeaveTheCycleRunning) {
  // None of these codes is a command, so the cycle keeps running forward from 2 to 7.
  EXPECT_THAT(walk({"a", "Z", "7", "\r", "\b", "="}), ElementsAre(2, 3, 4, 5, 6, 7));
}

TEST(KeyPress, TheLastCommandOfAYieldWins) {
  // Only the last command key before a pass counts: "-+" jumps forward to 3. In "-a" the letter
  // changes nothing, so '-' jumps back to 23. "//" and "**" each move only one frame.
  EXPECT_THAT(walk({"-+", ""}), ElementsAre(3, 4));
  EXPECT_THAT(walk({"-a", ""}), ElementsAre(23, 22));
  EXPECT_THAT(walk({"/", "//", "**", ""}), ElementsAre(0, 23, 0, 0));
  EXPECT_THAT(walk({"+", "+", ""}), ElementsAre(3, 5, 6));
}

TEST(KeyPress, CommandKeysWhileGatheringAreReplacedByTheStartingState) {
  ViewerHarness harness;
  // All three gathering batches carry command keys, yet the passes run on from the start: 1, 2, 3.
  harness.fast_start({keys("-"), keys("/"), keys("+*")});
  harness.then({});
  harness.run();
  EXPECT_THAT(harness.pass_frames(), ElementsAre(1, 2, 3));
  EXPECT_EQ(harness.pass_states().front(), (RunState{I(1), Variant(), Variant()}));
}

TEST(KeyPress, EscWhileGatheringEndsBeforeTheRemainingSlotsFill) {
  ViewerHarness harness;
  harness.gather({{}, {}, {}, {}, keys("\x1B-")});
  EXPECT_EQ(harness.run(), 0);
  // Slots 0 and 1 are in before the first poll and each poll adds one, so Esc at the fifth poll
  // leaves slots 0 to 5 filled.
  for (int slot = 0; slot < 24; ++slot) {
    EXPECT_EQ(harness.viewer.frames[slot] != nullptr, slot <= 5) << "slot " << slot;
  }
  EXPECT_EQ(harness.shown_frames(), std::vector<int>{0});
  EXPECT_EQ(harness.platform.calls().back(), "exit 0");
  EXPECT_EQ(harness.platform.polls(), 5);
}

struct EndingCase {
  const char* name;
  bool scrub_mode;
  Batch ending;
};

TEST(Ending, EscAndDoubleClickEndInEitherMode) {
  const std::vector<EndingCase> cases = {
      {"Esc, normal mode", false, keys("\x1B")},
      {"Esc, scrub mode", true, keys("\x1B")},
      {"double-click, normal mode", false, double_click()},
      {"double-click, scrub mode", true, double_click()},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerHarness harness;
    harness.fast_start();
    // A left click first puts the viewer in scrub mode, which takes one more pass.
    if (c.scrub_mode) harness.then(left_click());
    harness.then(c.ending);
    harness.then({});
    // run() returns the exit status, which must be 0 for both endings.
    EXPECT_EQ(harness.run(), 0);
    // No pass runs after the ending: the frame on screen stays.
    EXPECT_EQ(harness.pass_frames().size(), c.scrub_mode ? 3u : 2u);
    EXPECT_EQ(harness.platform.calls().back(), "exit 0");
  }
}

}  // namespace
