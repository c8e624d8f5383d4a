#include "runtime/counted_loop.h"

namespace runtime {
namespace {

// Sized so that the starting pace of a million counts gives about 30 passes a second.
constexpr int kMixRoundsPerCount = 23;

// A chained 64-bit mix: each round needs the one before, so none can be skipped or merged.
std::uint64_t one_count_of_work(std::uint64_t state) {
  for (int round = 0; round < kMixRoundsPerCount; ++round) {
    state ^= state >> 29;
    state *= 0xBF58476D1CE4E5B9u;
  }
  return state;
}

}  // namespace

std::int64_t counted_loop(const Variant& start, const Variant& step, Variant end) {
  const bool upwards = step.number() >= 0;
  std::uint64_t work = 0x9E3779B97F4A7C15u;
  std::int64_t counts = 0;
  for (Variant counter = start; upwards ? counter <= end : counter >= end;
       counter = counter + step) {
    work = one_count_of_work(work);
    ++counts;
  }
  // A volatile store keeps the work from being dropped as unused.
  volatile std::uint64_t result = work;
  static_cast<void>(result);
  return counts;
}

}  // namespace runtime
