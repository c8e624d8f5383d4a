#pragma once
// JPEG files to 8-bit RGB pixels, with TurboJPEG. Errors come back as values.
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "runtime/picture.h"

namespace runtime {

struct JpegError {
  std::string what;
};

using DecodeResult = std::variant<RgbImage, JpegError>;

// Decodes a whole JPEG file. Refuses pictures above kMaxJpegPixels before allocating.
DecodeResult decode_jpeg(std::span<const std::uint8_t> file);

inline constexpr long kMaxJpegPixels = 16L * 1024 * 1024;

}  // namespace runtime
