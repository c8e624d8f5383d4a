#pragma once
// Images kept in the program as XPM text (an .xpm file's C form), read into plain pixels.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/result.h"

namespace runtime {

// Pixels as 0xAARRGGBB, rows top down; alpha is 0 (transparent) or 0xFF.
struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// Reads one image from its strings; an error's offset is the string at fault. Never throws, never
// reads past `lines` or past the end of one of them. Colours must be #RRGGBB, #RRRRGGGGBBBB or
// None: there is no colour database without a display.
Result<ArgbImage> read_xpm(std::span<const char* const> lines);

}  // namespace runtime
