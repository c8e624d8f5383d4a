#pragma once
// JPEG files to 8-bit RGB pixels, with TurboJPEG. Errors come back as values, without an offset.
#include <cstdint>
#include <span>

#include "runtime/picture.h"
#include "runtime/result.h"

namespace runtime {

// Decodes a whole JPEG file. Refuses pictures above kMaxJpegPixels before allocating.
Result<RgbImage> decode_jpeg(std::span<const std::uint8_t> file);

inline constexpr long kMaxJpegPixels = 16L * 1024 * 1024;

}  // namespace runtime
