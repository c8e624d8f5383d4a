/*
 * Drives the viewer through ViewerHarness. gather() or fast_start() sets up the start, each then()
 * queues one batch of events for a later pass, and run() plays them all. on_yield lets a test read
 * or change the viewer's fields at a numbered yield. Afterwards the tests check the shown frames,
 * each pass's frame, state and count, and the platform's call log. They cover the gathering of the
 * 24 slots, the forward cycle, the delay count, the table of commands, wrap-around at 0 and 23,
 * the frame-index bound and failed puts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/runtime_error.h"
#include "tests/support/raises_runtime_error.h"
#include "tests/viewer/viewer_harness.h"

namespace {

using test_support::RaisesRuntimeError;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(Gathering, FillsEachSlotFromItsImageWithOneYieldAfterEach) {
  ViewerHarness harness;
  harness.gather();
  std::vector<int> filled_at_yield;
  harness.on_yield = [&](int yield) {
    // Frame 0 is on the surface before the first yield, and nothing else is.
    EXPECT_EQ(harness.shown_frames(), std::vector<int>{0});
    // The filled slots must form a prefix: each non-null slot's index has to equal the count of
    // filled slots before it.
    int filled = 0;
    for (int slot = 0; slot < 24; ++slot) {
      if (harness.viewer.frames[slot] == nullptr) continue;
      EXPECT_EQ(harness.viewer.frames[slot], harness.pictures[slot]) << "slot " << slot;
      EXPECT_EQ(slot, filled) << "slot " << slot << " filled out of order";
      ++filled;
    }
    filled_at_yield.push_back(filled);
    // Yields are numbered from 0, so this stop gives 23 sightings.
    if (yield == 22) throw runtime::ScriptFinished{};  // stop before the first pass
  };
  harness.run();

  // Yield 0 already sees slots 0 and 1, and each later yield sees one more, so yields 0 to 22 see
  // 2 to 24 filled slots.
  std::vector<int> expected;
  for (int slot = 1; slot <= 23; ++slot) expected.push_back(slot + 1);
  EXPECT_EQ(filled_at_yield, expected);
  // One poll per yield, 23 in all. No pass runs after the throw, so show is called only once.
  std::vector<std::string> calls = {"open", "wait", "show"};
  calls.insert(calls.end(), 23, "poll");
  EXPECT_EQ(harness.platform.calls(), calls);
}

TEST(DisplayLoop, StartsFromTheStartingStateAndRunsTheCycleForward) {
  ViewerHarness harness;
  harness.gather({keys("-"), {runtime::motion(1023, 767)}});
  harness.then({});
  harness.then({runtime::motion(0, 0)});
  harness.platform.add_empty_batches(24);
  harness.on_yield = [&](int yield) {
    if (yield != 23) return;
    // The first pass's yield: the starting state replaced what the gathering's handlers wrote.
    EXPECT_TRUE(harness.viewer.k.same_as(L(1000000))) << harness.viewer.k;
    EXPECT_TRUE(harness.viewer.l.same_as(I(1))) << harness.viewer.l;
  };
  harness.run();

  // Frame 0 comes from the gathering. Passes 1 to 27 then show pass % 24, so pass 24 wraps to
  // frame 0 and pass 27 shows frame 3.
  std::vector<int> expected = {0};
  for (int pass = 1; pass <= 27; ++pass) expected.push_back(pass % 24);
  EXPECT_EQ(harness.shown_frames(), expected);
  // Neither the '-' key nor the motions sent while gathering change the run state of any pass.
  for (const RunState& state : harness.pass_states()) {
    EXPECT_EQ(state, (RunState{I(1), Variant(), Variant()}));
  }
  // The last motion, to (0, 0), leaves k as a float zero: the top edge, like the top-edge case in
  // FrameDelay.
  EXPECT_TRUE(harness.viewer.k.same_as(F(0.0f)));
}

struct CountCase {
  const char* name;
  Batch events;  // handled in the yield before the pass; the first pass follows the gathering
  std::int64_t counts;
};

TEST(FrameDelay, CountsTheWholePartOfThePacePlusOne) {
  const std::vector<CountCase> cases = {
      {"the starting pace", {}, 1000001},
      {"a pointer pace of a whole number", {runtime::motion(448, 149)}, 1132},
      {"a pointer pace just below a whole number", {runtime::motion(757, 115)}, 1475},
      {"a pointer pace above one half, not rounded", {runtime::motion(256, 192)}, 833},
      {"the top edge", {runtime::motion(700, 0)}, 1},
      {"a negative pace", {runtime::motion(-40, 300, 1)}, 0},
      {"a motion in scrub mode",
       {runtime::button_down(10, 10, 1), runtime::button_up(10, 10), runtime::motion(10, 100)},
       10001},
      {"the scrub pace, after scrub mode is left", left_click(), 10001},
  };
  ViewerHarness harness;
  harness.gather();
  // Case 0 is the first pass straight after the gathering, so only cases 1 onward get a batch. A
  // negative pace gives a count of 0, a whole part of -1 plus one.
  for (std::size_t i = 1; i < cases.size(); ++i) harness.then(cases[i].events);
  harness.run();
  // One count per pass: the pass after the gathering plus one for each then().
  ASSERT_EQ(harness.pass_counts().size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(harness.pass_counts()[i], cases[i].counts);
  }
}

enum class State { kStopped, kFromStart, kForward, kBackward };

// The keys that lead from the run from the start into a state, and the state's fields.
const char* keys_into(State state) {
  switch (state) {
    case State::kStopped:
      return "*";
    case State::kFromStart:
      return "";
    case State::kForward:
      return "+";
    case State::kBackward:
      return "-";
  }
  return "";
}

// The fields each state leaves, as the harness records them. Running from the start leaves the
// last two fields Empty, and in the table below no command leads into that state from another.
RunState fields_of(State state) {
  switch (state) {
    case State::kStopped:
      return {I(0), I(0), I(0)};
    case State::kFromStart:
      return {I(1), Variant(), Variant()};
    case State::kForward:
      return {I(1), I(0), I(1)};
    case State::kBackward:
      return {I(1), I(1), I(0)};
  }
  return {};
}

struct CommandCase {
  const char* command;  // the key typed, "" for none
  State before;
  int step;  // frames moved by the pass that applies the command
  State after;
};

TEST(DisplayLoop, CommandRulesFollowTheTableOfRunStates) {
  using enum State;
  // step is the change of frame from f. '-' and '+' jump two frames. '/' and '*' move one frame
  // only when stopped or when running from the start, and no key keeps each state's own step.
  const std::vector<CommandCase> cases = {
      {"", kStopped, 0, kStopped},    {"", kFromStart, 1, kFromStart},
      {"", kForward, 1, kForward},    {"", kBackward, -1, kBackward},
      {"-", kStopped, -2, kBackward}, {"-", kFromStart, -2, kBackward},
      {"-", kForward, -2, kBackward}, {"-", kBackward, -2, kBackward},
      {"+", kStopped, 2, kForward},   {"+", kFromStart, 2, kForward},
      {"+", kForward, 2, kForward},   {"+", kBackward, 2, kForward},
      {"/", kStopped, -1, kStopped},  {"/", kFromStart, -1, kStopped},
      {"/", kForward, 0, kStopped},   {"/", kBackward, 0, kStopped},
      {"*", kStopped, 1, kStopped},   {"*", kFromStart, 1, kStopped},
      {"*", kForward, 0, kStopped},   {"*", kBackward, 0, kStopped},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(std::string("command \"") + c.command + "\" in state " +
                 std::to_string(static_cast<int>(c.before)));
    ViewerHarness harness;
    harness.fast_start();
    harness.then(keys(keys_into(c.before)));
    harness.then({});  // one pass in the state, to see its frame f
    harness.then(keys(c.command));
    harness.run();
    const std::vector<int> frames = harness.pass_frames();
    const std::vector<RunState>& states = harness.pass_states();
    // Passes: the fast start, the state's key applied, f shown in the state, the command.
    ASSERT_EQ(frames.size(), 5u);
    ASSERT_EQ(states.size(), 5u);
    ASSERT_EQ(states[3], fields_of(c.before));
    // Adding 24 before the % keeps the result in 0 to 23 for backward steps: f = 0 with step -2
    // gives 22.
    EXPECT_EQ(frames[4], (frames[3] + c.step + 24) % 24);
    EXPECT_EQ(states[4], fields_of(c.after));
  }
}

struct WalkCase {
  const char* name;
  std::vector<const char*> keys;
  std::vector<int> frames;
};

TEST(DisplayLoop, WrapsAroundTheCycleBothWays) {
  const std::vector<WalkCase> cases = {
      {"running backward from frame 0 shows 23", {"*", "-", ""}, {2, 0, 23}},
      {"start backward from frame 1 shows 23", {"/", "*", "-", ""}, {0, 1, 23, 22}},
      {"start forward from frame 22 shows 0", {"/", "/", "/", "+", ""}, {0, 23, 22, 0, 1}},
      {"stepping back from 0 and forward from 23", {"/", "/", "*"}, {0, 23, 0}},
      {"running backward past 0", {"-", "", "", ""}, {23, 22, 21, 20}},
  };
  // walk gives one frame for each key string. In the first case '*' stops on 2, '-' jumps back two
  // to 0, and the backward run then shows 23.
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(walk(c.keys), c.frames);
  }
}

TEST(DisplayLoop, BoundTestRaisesSubscriptOutOfRangeBeforeAnythingIsPut) {
  // Indexes of integer, float and long kinds that the bound test must refuse.
  for (const Variant& index : {I(24), I(-1), F(23.5f), L(100000)}) {
    SCOPED_TRACE(::testing::PrintToString(index));
    ViewerHarness harness;
    harness.fast_start();
    harness.then(keys("*"));
    harness.then({});
    harness.on_yield = [&](int yield) {
      if (yield == 25) harness.viewer.l = index;  // stopped, so no rule moves it
    };
    // StrEq demands the whole message, with the index written as to_long() gives it.
    EXPECT_THAT([&] { harness.run(); },
                RaisesRuntimeError(runtime::ErrorNumber::kSubscriptOutOfRange,
                                   ::testing::StrEq("Subscript out of range (frame index " +
                                                    std::to_string(index.to_long()) + ")")));
    EXPECT_EQ(harness.platform.shown().size(), 1u + 3u);  // frame 0 and three passes
  }
}

TEST(DisplayLoop, AnEmptyCommandWordLeavesTheCycleStanding) {
  ViewerHarness harness;
  harness.fast_start();
  harness.then({});
  harness.then({});
  harness.on_yield = [&](int yield) {
    // Emptying n at yield 24 leaves every later pass standing on frame 2.
    if (yield == 24) harness.viewer.n = Variant();
  };
  harness.run();
  EXPECT_THAT(harness.pass_frames(), ElementsAre(1, 2, 2, 2));
}

TEST(DisplayLoop, PutsAPictureInEveryPassAndAFailedPutIsAnError) {
  ViewerHarness harness;
  harness.fast_start();
  harness.then(keys("*"));
  harness.then({});
  harness.then({});
  harness.run();
  // '*' stops the cycle at frame 3, and each pass after it still puts frame 3 again.
  EXPECT_THAT(harness.pass_frames(), ElementsAre(1, 2, 3, 3, 3));

  ViewerHarness failing;
  // With every show failing, the run raises kCallFailed, and the expected log holds only open and
  // wait.
  failing.platform.show_succeeds = false;
  failing.gather();
  EXPECT_THAT([&] { failing.run(); }, RaisesRuntimeError(runtime::ErrorNumber::kCallFailed));
  EXPECT_THAT(failing.platform.calls(), ElementsAreArray({"open", "wait"}));
}

}  // namespace
