// The busy count's pace: nanoseconds per count, and the passes per second that the starting
// pace gives (a million and one counts plus one pass of the display loop each).
#include <benchmark/benchmark.h>

#include "runtime/counted_loop.h"
#include "runtime/form_runtime.h"
#include "runtime/scripted_platform.h"
#include "tests/support/stand_in_viewer.h"
#include "viewer/quarvel_z5.h"

namespace {

using runtime::Variant;

void BM_Count(benchmark::State& state) {
  const Variant end = Variant::long_integer(static_cast<std::int32_t>(state.range(0)));
  std::int64_t counts = 0;
  for (auto _ : state) {
    counts = runtime::counted_loop(Variant::integer(0), Variant::integer(1), end);
  }
  state.counters["per_count"] = benchmark::Counter(
      static_cast<double>(counts),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Count)->Arg(1000000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StartingPace(benchmark::State& state) {
  const int passes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    runtime::ScriptedPlatform platform;
    runtime::Form form = test_support::stand_in_viewer_form(platform);
    runtime::FormRuntime form_runtime(platform, form);
    QuarvelZ5 viewer(form_runtime);
    platform.add_batch({runtime::focus_gained()});
    platform.add_empty_batches(23 + passes - 1);  // the last pass's yield ends the script
    state.ResumeTiming();
    try {
      form_runtime.run(viewer);
    } catch (const runtime::ScriptFinished&) {
    }
  }
  state.counters["passes_per_second"] =
      benchmark::Counter(passes, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StartingPace)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
