// Reading QuarvelZ5's description, as large as the frames make it, without decoding pictures.
#include <variant>
#include <vector>

#include "benchmark/benchmark.h"
#include "runtime/description.h"
#include "viewer/quarvel_z5_description.h"

namespace {

namespace d = runtime::description;

// The frames' JPEG sizes by slot; the bytes between the markers do not matter to the reader.
constexpr std::size_t kFrameSizes[24] = {57807, 64693, 70386, 66994, 62746, 58497, 58808, 62607,
                                         67056, 66903, 65364, 56743, 55344, 60782, 67071, 66596,
                                         61225, 56514, 56968, 62344, 67967, 67746, 67250, 59345};

std::vector<std::uint8_t> full_size_description() {
  static std::vector<std::uint8_t> files[24];
  viewer::QuarvelZ5FrameFiles frame_files;
  for (std::size_t slot = 0; slot < 24; ++slot) {
    files[slot].assign(kFrameSizes[slot], 0x55);
    files[slot][0] = 0xFF;
    files[slot][1] = 0xD8;
    files[slot][kFrameSizes[slot] - 2] = 0xFF;
    files[slot][kFrameSizes[slot] - 1] = 0xD9;
    frame_files[slot] = files[slot];
  }
  return std::get<std::vector<std::uint8_t>>(d::write(viewer::quarvel_z5_description(frame_files)));
}

void BM_ReadQuarvelZ5Description(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = full_size_description();
  for (auto _ : state) {
    d::ReadResult result = d::read(bytes);
    benchmark::DoNotOptimize(result);
    if (!std::holds_alternative<d::Description>(result)) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadQuarvelZ5Description)->Unit(benchmark::kMicrosecond);

void BM_WriteQuarvelZ5Description(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = full_size_description();
  const d::Description description = std::get<d::Description>(d::read(bytes));
  for (auto _ : state) {
    d::WriteResult result = d::write(description);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WriteQuarvelZ5Description)->Unit(benchmark::kMicrosecond);

}  // namespace
