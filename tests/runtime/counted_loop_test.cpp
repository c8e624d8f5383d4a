/*
 * Tests counted_loop, which takes start, step and end as Variants and returns how many times a
 * counted loop would run. For a float end only the whole part counts, with no rounding: from 0 by
 * 1 to 3331.19 gives 3331 + 1 = 3332 passes. An end below the start with a positive step gives 0.
 */
#include "runtime/counted_loop.h"

#include <gtest/gtest.h>

#include <vector>

namespace runtime {
namespace {

struct CountCase {
  const char* name;
  Variant end;
  std::int64_t counts;
};

TEST(CountedLoop, CountsTheWholePartOfTheEndPlusOne) {
  const std::vector<CountCase> cases = {
      {"starting pace, 32-bit", Variant::long_integer(1000000), 1000001},
      {"scrub pace, 16-bit", Variant::integer(10000), 10001},
      {"counter crosses the 16-bit range", Variant::integer(32767), 32768},
      {"the centre's pace is not rounded", Variant::single(3331.1904296875f), 3332},
      {"a float just below a whole number", Variant::single(2.9999998f), 3},
      {"zero", Variant::integer(0), 1},
      {"empty counts as 0", Variant(), 1},
      {"between 0 and 1", Variant::single(0.5f), 1},
      {"negative float", Variant::single(-0.5f), 0},
      {"negative 32-bit", Variant::long_integer(-5), 0},
  };
  for (const CountCase& c : cases) {
    // Names the failing case in the output, since all share one EXPECT.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(counted_loop(Variant::integer(0), Variant::integer(1), c.end), c.counts);
  }
}

// From 1 by 3 to 10 runs 1, 4, 7, 10; from 3 by −1 to 0 runs 3, 2, 1, 0; a negative step toward a
// higher end never runs.
TEST(CountedLoop, StepsByItsStepInEitherDirection) {
  EXPECT_EQ(counted_loop(Variant::integer(1), Variant::integer(3), Variant::integer(10)), 4);
  EXPECT_EQ(counted_loop(Variant::integer(3), Variant::integer(-1), Variant::integer(0)), 4);
  EXPECT_EQ(counted_loop(Variant::integer(0), Variant::integer(-1), Variant::integer(1)), 0);
}

}  // namespace
}  // namespace runtime
