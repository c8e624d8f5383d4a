// Feeds arbitrary bytes to the description reader. Whatever it accepts must lay out again,
// byte for byte, through the writer.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace d = runtime::description;
  const std::span<const std::uint8_t> bytes(data, size);
  const auto read = d::read(bytes);
  if (read.has_value()) {
    const auto written = d::write(read.value());
    if (!written.has_value() || !std::ranges::equal(written.value(), bytes)) std::abort();
  }
  return 0;
}
