// Reading QuarvelZ5's description, as large as the frames make it, without decoding pictures.
#include <vector>

#include "benchmark/benchmark.h"
#include "runtime/description.h"
#include "tests/support/frame_files.h"
#include "viewer/quarvel_z5_description.h"

namespace {

namespace d = runtime::description;

// Stand-ins of the frames' sizes: the bytes between the markers do not matter to the reader.
std::vector<std::uint8_t> full_size_description() {
  static const auto files = test_support::stand_in_frame_files();
  viewer::QuarvelZ5FrameFiles frame_files;
  for (std::size_t slot = 0; slot < files.size(); ++slot) frame_files[slot] = files[slot];
  return d::write(viewer::quarvel_z5_description(frame_files)).value();
}

void BM_ReadQuarvelZ5Description(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = full_size_description();
  for (auto _ : state) {
    auto result = d::read(bytes);
    benchmark::DoNotOptimize(result);
    if (!result.has_value()) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadQuarvelZ5Description)->Unit(benchmark::kMicrosecond);

void BM_WriteQuarvelZ5Description(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = full_size_description();
  const d::Description description = d::read(bytes).value();
  for (auto _ : state) {
    auto result = d::write(description);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WriteQuarvelZ5Description)->Unit(benchmark::kMicrosecond);

}  // namespace
