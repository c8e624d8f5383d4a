// Access to the committed frame pictures: their bytes and their decoded pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frames_test {

inline constexpr int kSlotCount = 24;

// frames/frame-NN.jpg in the source tree.
std::string frame_path(int slot);

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  std::string error;  // empty when decoding succeeded
};

// Decodes with TurboJPEG into 8-bit RGB.
Decoded decode_jpeg(const std::vector<std::uint8_t>& jpeg);

}  // namespace frames_test
