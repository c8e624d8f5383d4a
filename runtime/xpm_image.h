#pragma once
// Images kept in the program as XPM text (an .xpm file's C form), read into plain pixels.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace runtime {

// Pixels as 0xAARRGGBB, rows top down; alpha is 0 (transparent) or 0xFF.
struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

struct XpmError {
  std::string what;      // what is wrong, in words
  std::size_t line = 0;  // the string at fault, 0 for the one with the sizes
};

// Reads one image from its strings; never throws, never reads past `lines` or past the end of
// one of them. Colours must be #RRGGBB, #RRRRGGGGBBBB or None: there is no colour database
// without a display.
std::variant<ArgbImage, XpmError> read_xpm(std::span<const char* const> lines);

}  // namespace runtime
