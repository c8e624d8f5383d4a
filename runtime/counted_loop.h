#pragma once
// The runtime's counted loop: a variant counter from a start value by a step to an end value.
#include <cstdint>

#include "runtime/variant.h"

namespace runtime {

// Counts `counter` from `start` by `step` while it does not pass `end` (upwards for a step of
// 0 or more, downwards otherwise); `end` is taken once and compared as a number, so a
// fractional end is not rounded. Each count is one variant increment, one variant comparison
// and a fixed piece of work, all performed in full: the count's only effect is its duration.
// Returns the number of counts.
std::int64_t counted_loop(const Variant& start, const Variant& step, Variant end);

}  // namespace runtime
