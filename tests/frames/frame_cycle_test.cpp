// The 24 frames play as one closed cycle: the step from the last slot back to the first looks
// like any other step, neither a jump nor a repeated picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/frames/frame_files.h"
#include "tests/support/frame_files.h"

namespace frames_test {
namespace {

double mean_absolute_difference(const Decoded& a, const Decoded& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
  return sum / static_cast<double>(a.rgb.size());
}

TEST(FrameCycle, LastSlotLeadsIntoTheFirstLikeAnyOtherStep) {
  std::vector<Decoded> frames;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    frames.push_back(decode_jpeg(test_support::read_file(frame_path(slot))));
    ASSERT_EQ(frames.back().error, "") << frame_path(slot);
    ASSERT_EQ(frames.back().rgb.size(), frames.front().rgb.size()) << frame_path(slot);
  }
  std::vector<double> steps;  // steps[i]: from slot i to slot i + 1
  for (int slot = 0; slot + 1 < kSlotCount; ++slot) {
    steps.push_back(mean_absolute_difference(frames[slot], frames[slot + 1]));
  }
  const double closing = mean_absolute_difference(frames.back(), frames.front());
  const double largest = *std::max_element(steps.begin(), steps.end());
  const double smallest = *std::min_element(steps.begin(), steps.end());

  EXPECT_LE(std::abs(closing - steps.back()), largest);
  EXPECT_LE(std::abs(closing - steps.front()), largest);
  EXPECT_LE(closing, largest);
  // A repeated picture anywhere in the cycle would show as a standstill.
  EXPECT_GT(smallest, largest / 4);
  EXPECT_GT(closing, largest / 4);
}

}  // namespace
}  // namespace frames_test
