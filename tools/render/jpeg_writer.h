// JPEG encoding with libjpeg. The frames are baseline JFIF: quality 75, standard tables, 2x2
// chroma subsampling, 96 dots per inch.
#pragma once

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tools/render/image.h"

namespace render {

struct JpegResult {
  std::vector<std::uint8_t> bytes;
  std::string error;  // empty on success
};

// One picture for libjpeg to compress into memory.
struct JpegJob {
  int width = 0;
  int height = 0;
  int components = 3;  // samples per pixel in `row`
  J_COLOR_SPACE input = JCS_RGB;
  // Changes to libjpeg's defaults for `input`.
  std::function<void(jpeg_compress_struct&)> settings;
  // The samples of row `y`, top row first.
  std::function<const std::uint8_t*(int y)> row;
};

JpegResult compress_jpeg(const JpegJob& job);

// A rendered frame, in the frames' form.
JpegResult encode_jpeg(const Image& image);

// Writes the bytes to path; returns an empty string or a message naming what failed.
std::string write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace render
