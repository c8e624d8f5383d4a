// Baseline JFIF encoding with libjpeg: quality 75, standard tables, 2x2 chroma subsampling,
// 96 dots per inch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/render/image.h"

namespace render {

struct JpegResult {
  std::vector<std::uint8_t> bytes;
  std::string error;  // empty on success
};

JpegResult encode_jpeg(const Image& image);

// Writes the bytes to path; returns an empty string or a message naming what failed.
std::string write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace render
