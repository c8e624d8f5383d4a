// The busy count's pace: nanoseconds per count, and the passes per second that the starting
// pace gives (a million and one counts plus one pass of the display loop each).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "runtime/counted_loop.h"
#include "runtime/form_runtime.h"
#include "runtime/scripted_platform.h"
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

// A window with the viewer's surface and 24 one-pixel pictures.
runtime::Form viewer_form(runtime::Platform& platform) {
  runtime::Form form;
  auto add = [&form](std::string name, runtime::ControlType type) {
    auto control = std::make_unique<runtime::Control>();
    control->name = std::move(name);
    control->type = type;
    form.controls.push_back(std::move(control));
    return form.controls.back().get();
  };
  add("QuarvelZ5", runtime::ControlType::kWindow);
  form.surface = add("Picture1", runtime::ControlType::kPictureBox);
  form.surface->area = {0, 0, 1024, 768};
  form.surface_scale = {0.0f, 0.0f, 14.882805824279785f, 29.84375f};
  for (int slot = 0; slot < 24; ++slot) {
    add("Image" + std::to_string(slot + 1), runtime::ControlType::kImage)->picture =
        platform.make_picture({1, 1, {0, 0, 0}});
  }
  return form;
}

void BM_StartingPace(benchmark::State& state) {
  const int passes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    runtime::ScriptedPlatform platform;
    runtime::Form form = viewer_form(platform);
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
