/*
 * Drives the viewer with scripted mouse events and checks two things. In scrub mode, which left
 * clicks enter and leave, each pass steps one frame forward or back depending on whether the last
 * pointer row in its yield lies below or above the previous one. Outside scrub mode, a motion sets
 * the pace field k from the pointer position. Each test queues batches on a ViewerHarness and runs
 * it. It then reads the frames each pass showed, the loop counts, or the viewer fields captured at
 * each yield through on_yield.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/runtime_error.h"
#include "tests/support/raises_runtime_error.h"
#include "tests/viewer/viewer_harness.h"

namespace {

using runtime::motion;
using ::testing::ElementsAre;

// The gathering's yields run handlers with no pass between them, so the fields that one
// yield's handlers wrote can be read at the start of the next.
struct Fields {
  // A snapshot of viewer fields taken at the start of a yield; in these tests nm reads 1 inside
  // scrub mode and 0 after leaving, and n1, m1, mm1 hold the run state a click saved.
  Variant n, k, yyy, nm, n1, mm1, m1;
};

// Queues the batches on the gathering's yields and records the fields at the start of each yield,
// so seen[0] precedes any batch and seen[i + 1] shows what batch i left. Yield 22 records and then
// throws ScriptFinished, which run() catches, so the run ends before any display pass.
std::vector<Fields> fields_at_gathering_yields(std::vector<Batch> yields) {
  ViewerHarness harness;
  std::vector<Fields> seen;
  harness.gather(std::move(yields));
  harness.on_yield = [&](int yield) {
    const QuarvelZ5& v = harness.viewer;
    seen.push_back({v.n, v.k, v.yyy, v.nm, v.n1, v.mm1, v.m1});
    if (yield == 22) throw runtime::ScriptFinished{};
  };
  harness.run();
  return seen;
}

// Pixel rows for the pointer heights used below.
constexpr int kRow100 = 100;
// Expected yyy values: the pixel row times 29.84375 over 768, computed in double and rounded to
// float once.
const float kY100 = static_cast<float>(100 * 29.84375 / 768);
const float kY50 = static_cast<float>(50 * 29.84375 / 768);
const float kY400 = static_cast<float>(400 * 29.84375 / 768);

// An empty Variant in n or yyy expects a field the events never assigned.
struct ScrubCase {
  const char* name;
  Batch events;
  Variant n;    // after the events
  Variant yyy;  // after the events
};

// The cases run in consecutive gathering yields, so each starts from the state the one before
// left: the second case's click enters scrub mode, and row 50 in "upwards" is compared with row
// 100 from "sideways", giving -2.
TEST(ScrubMode, EachMotionSetsAStepByItsHeightAgainstTheLastOne) {
  const std::vector<ScrubCase> cases = {
      {"a normal-mode motion low on the surface", {motion(100, 700)}, Variant(), Variant()},
      {"the first motion of the first stay goes up, yet gives 2",
       {runtime::button_down(100, 700, 1), runtime::button_up(100, 700), motion(100, kRow100)},
       I(2),
       F(kY100)},
      {"sideways", {motion(300, kRow100)}, I(2), F(kY100)},
      {"upwards", {motion(300, 50)}, I(-2), F(kY50)},
      {"downwards", {motion(300, 400)}, I(2), F(kY400)},
      {"two motions in one yield: the last against the one before",
       {motion(0, 0), motion(0, 50)},
       I(2),
       F(kY50)},
  };
  std::vector<Batch> yields;
  for (const ScrubCase& c : cases) yields.push_back(c.events);
  const std::vector<Fields> seen = fields_at_gathering_yields(yields);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Fields& after = seen[i + 1];
    EXPECT_TRUE(after.n.same_as(cases[i].n)) << after.n;
    EXPECT_TRUE(after.yyy.same_as(cases[i].yyy)) << after.yyy;
    // The first case's motion at (100, 700) is outside scrub mode and sets k from the pointer;
    // each later case runs in scrub mode, where k reads 10000.
    if (i > 0) {
      EXPECT_TRUE(after.k.same_as(I(10000))) << after.k;
    }
  }
}

TEST(ScrubMode, TheLastHeightIsKeptAcrossStays) {
  const std::vector<Fields> seen = fields_at_gathering_yields({
      {motion(100, 500)},
      left_click(),
      {motion(100, 500)},
      left_click(),
      {motion(100, 700)},  // normal mode: sets the pace only
      left_click(),
      {motion(100, 300)},  // below 500's height, though above the click's
  });
  EXPECT_TRUE(seen[2].nm.same_as(I(1)));
  EXPECT_TRUE(seen[4].nm.same_as(I(0)));
  // Outside scrub mode, the motion at row 700 leaves yyy as the last stay set it and gives k a
  // single.
  EXPECT_TRUE(seen[5].yyy.same_as(seen[3].yyy));
  EXPECT_EQ(seen[5].k.kind(), Variant::Kind::kSingle);
  // The -2 shows the comparison is with row 500, kept from the first stay; against the click's row
  // 100 this motion would be a step forward.
  EXPECT_TRUE(seen[7].n.same_as(I(-2))) << seen[7].n;
}

TEST(ScrubMode, TheLastHeightOutlastsTheStartingState) {
  ViewerHarness harness;
  harness.gather({left_click(), {motion(10, 600)}});
  harness.then({motion(10, 100)});  // above the gathering's motion: a step back
  harness.run();
  // The gathering's click enters scrub mode and its motion at row 600 sets the last height. Pass
  // 1's yield then brings a motion above row 600, so pass 2 steps back from frame 1 to 0.
  EXPECT_THAT(harness.pass_counts(), ElementsAre(1000001, 10001));
  EXPECT_THAT(harness.pass_frames(), ElementsAre(1, 0));
}

TEST(ScrubMode, ClicksSaveAndRestoreTheRunState) {
  ViewerHarness harness;
  harness.fast_start();
  harness.then(keys("+"));
  harness.then(left_click());
  harness.then(keys("-"));  // acts in scrub mode, until scrub mode is left
  harness.then({});
  harness.then(left_click());
  harness.then({});
  harness.then(left_click());
  std::vector<Fields> seen;
  harness.on_yield = [&](int) {
    const QuarvelZ5& v = harness.viewer;
    seen.push_back({v.n, v.k, v.yyy, v.nm, v.n1, v.mm1, v.m1});
  };
  harness.run();
  // "+" applied (+2), scrub entered (+1), "-" applied (-2), -1, left: forward again.
  EXPECT_THAT(harness.pass_frames(), ElementsAre(1, 2, 4, 5, 3, 2, 3, 4, 5));
  // That is 23 gathering yields plus one yield for each of the nine passes.
  ASSERT_EQ(seen.size(), 32u);
  const Fields& entered = seen[23 + 3];  // after the yield of pass 3
  EXPECT_TRUE(entered.nm.same_as(I(1)));
  EXPECT_TRUE(entered.n1.same_as(I(1)));
  EXPECT_TRUE(entered.mm1.same_as(I(1)));
  EXPECT_TRUE(entered.m1.same_as(I(0)));
  // This state is taken at pass 7's yield, after pass 6's click left scrub mode, and it matches
  // the n1, m1, mm1 saved on entry.
  EXPECT_EQ(harness.pass_states()[6], (RunState{I(1), I(0), I(1)}));
  // The third click saves again, from the restored state.
  EXPECT_TRUE(harness.viewer.nm.same_as(I(1)));
  EXPECT_TRUE(harness.viewer.mm1.same_as(I(1)));
}

TEST(ScrubMode, StepsOneFramePerPassWhateverTheMotionsInAYield) {
  ViewerHarness harness;
  harness.fast_start();
  harness.then(left_click());
  harness.then({motion(10, 100)});                   // first motion: one on, then stop
  harness.then({motion(10, 200), motion(10, 300)});  // down twice: one step forward
  harness.then({motion(10, 250), motion(10, 200)});  // up twice: one step back
  harness.then({motion(10, 100), motion(10, 600)});  // the last decides: down
  harness.then({});
  harness.run();
  // Pass 4 shows 4 from the first motion, then each yield gives one step whatever its motion
  // count; the empty last yield leaves pass 8 on frame 5.
  EXPECT_THAT(harness.pass_frames(), ElementsAre(1, 2, 3, 4, 5, 4, 5, 5));
  EXPECT_TRUE(harness.viewer.k.same_as(I(10000)));
}

TEST(ScrubMode, LeavingKeepsThePaceUnlessAMotionSetIt) {
  ViewerHarness without_motion;
  without_motion.fast_start();
  without_motion.then(left_click());
  without_motion.then(left_click());
  without_motion.run();
  // k is still the single 0 that fast_start's top-left motion set; a stay without motion leaves it
  // as it was.
  EXPECT_TRUE(without_motion.viewer.k.same_as(F(0.0f))) << without_motion.viewer.k;
  EXPECT_THAT(without_motion.pass_frames(), ElementsAre(1, 2, 3, 4));

  ViewerHarness with_motion;
  with_motion.fast_start();
  with_motion.then(left_click());
  with_motion.then({motion(10, 100)});
  with_motion.then(left_click());
  with_motion.then({});
  with_motion.run();
  EXPECT_TRUE(with_motion.viewer.k.same_as(I(10000))) << with_motion.viewer.k;
  // The cycle that ran on entry runs on from the frame scrubbing reached.
  EXPECT_THAT(with_motion.pass_frames(), ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST(ScrubMode, AClickWhileGatheringLeavesTheCycleStandingOnceScrubModeIsLeft) {
  ViewerHarness harness;
  harness.gather({{}, left_click()});
  harness.then({});
  harness.then(left_click());
  harness.then({});
  harness.on_yield = [&](int yield) {
    if (yield == 23) {
      EXPECT_TRUE(harness.viewer.nm.same_as(I(1)));
    }
  };
  harness.run();
  // The click in pass 2's yield leaves scrub mode, and passes 3 and 4 stay on frame 2.
  EXPECT_THAT(harness.pass_frames(), ElementsAre(1, 2, 2, 2));
  EXPECT_EQ(harness.viewer.n.kind(), Variant::Kind::kEmpty);
}

TEST(ScrubMode, AKeyBeforeAClickWhileGatheringComesBackOnLeaving) {
  ViewerHarness harness;
  harness.gather({keys("-"), left_click()});
  harness.then(left_click());
  harness.then({});
  harness.run();
  // Leaving resumes the backward direction the gathering's "-" set, starting from frame 1 and
  // wrapping below 0 over the 24 frames: 1 to 23, then 22.
  EXPECT_THAT(harness.pass_frames(), ElementsAre(1, 23, 22));
}

struct PaceCase {
  const char* name;
  int column, row;
  float k;
  float tolerance;  // 0: exact
};

TEST(PointerPace, IsThirtyTimesXTimesY) {
  const std::vector<PaceCase> cases = {
      {"top edge", 700, 0, 0.0f, 0.0f},
      {"left edge", 0, 500, 0.0f, 0.0f},
      {"a quarter along the diagonal", 256, 192, 832.80f, 0.005f},
      {"centre", 512, 384, 3331.1904296875f, 0.0f},
      {"three quarters along the diagonal", 768, 576, 7495.18f, 0.005f},
      {"bottom-right pixel", 1023, 767, 13294.42f, 0.005f},
      // Rounded once: in 32-bit float steps these come out one bit off.
      {"one rounding, last bit", 333, 333, 1878.8267822265625f, 0.0f},
      {"one rounding, a whole number", 448, 149, 1131.0f, 0.0f},
      {"one rounding, just below a whole number", 757, 115, 1474.9998779296875f, 0.0f},
  };
  ViewerHarness harness;
  harness.fast_start();
  for (const PaceCase& c : cases) harness.then({motion(c.column, c.row)});
  std::vector<Variant> paces;
  harness.on_yield = [&](int yield) {
    if (yield > 24) paces.push_back(harness.viewer.k);  // after each case's motion
  };
  harness.run();
  ASSERT_EQ(paces.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_EQ(paces[i].kind(), Variant::Kind::kSingle);
    if (cases[i].tolerance == 0.0f) {
      EXPECT_EQ(paces[i].number(), cases[i].k);
    } else {
      EXPECT_NEAR(paces[i].number(), cases[i].k, cases[i].tolerance);
    }
    EXPECT_LT(paces[i].number(), 13324.76);
  }
}

TEST(PointerPace, ACapturedPointerBeyondTheLeftOrTopEdgeGivesANegativePace) {
  ViewerHarness harness;
  harness.fast_start();
  harness.then({motion(-40, 300, 1)});
  harness.then({motion(300, -40, 1)});
  harness.then({});
  std::vector<double> paces;
  harness.on_yield = [&](int yield) {
    if (yield > 24) paces.push_back(harness.viewer.k.number());
  };
  harness.run();
  ASSERT_EQ(paces.size(), 3u);
  EXPECT_LT(paces[0], 0.0);
  EXPECT_LT(paces[1], 0.0);
  // The empty batch sets nothing, so k keeps the second motion's value.
  EXPECT_EQ(paces[2], paces[1]);
  // No counts, but the passes go on.
  EXPECT_THAT(harness.pass_frames(), ElementsAre(1, 2, 3, 4, 5));
}

TEST(PointerPace, AProductOutsideTheFloatRangeRaisesTheFloatingPointError) {
  const float huge = std::numeric_limits<float>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // Each product leaves the float range or is NaN: 1e20 x 1e20 and max x -2 overflow, while NaN x
  // 1 and infinity x 0 give NaN.
  const std::vector<std::pair<float, float>> cases = {
      {1e20f, 1e20f}, {huge, -2.0f}, {nan, 1.0f}, {infinity, 0.0f}};
  for (const auto& [x, y] : cases) {
    SCOPED_TRACE(std::to_string(x) + " x " + std::to_string(y));
    ViewerHarness harness;
    // k starts as a long, so any write by the failing move would show in the check below.
    harness.viewer.k = L(1000000);
    EXPECT_THAT([&] { harness.viewer.mouse_move(0, 0, x, y); },
                test_support::RaisesRuntimeError(runtime::ErrorNumber::kFloatingPoint));
    EXPECT_TRUE(harness.viewer.k.same_as(L(1000000)));
  }
}

}  // namespace
