// Feeds arbitrary bytes to the description reader. Whatever it accepts must lay out again,
// byte for byte, through the writer.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "runtime/description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace d = runtime::description;
  const std::span<const std::uint8_t> bytes(data, size);
  const d::ReadResult read = d::read(bytes);
  if (const auto* description = std::get_if<d::Description>(&read)) {
    const d::WriteResult written = d::write(*description);
    const auto* laid = std::get_if<std::vector<std::uint8_t>>(&written);
    if (laid == nullptr || !std::ranges::equal(*laid, bytes)) std::abort();
  }
  return 0;
}
