/*
 * Turns an image held as XPM strings into 0xAARRGGBB pixels. read_xpm first checks the sizes
 * string with read_header, then each colour and row string with check_strings, because libXpm
 * reads fixed-width keys without stopping at a string's end; only after both pass are the strings
 * handed to libXpm. Each colour of libXpm's table goes through parse_colour into a palette, and
 * each pixel's index is looked up in that palette. An error's offset names the string at fault: 0
 * for the sizes string and for any failure libXpm reports.
 */
#include "runtime/xpm_image.h"

#include <X11/xpm.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace runtime {
namespace {

// Bounds each side, so an image holds at most 65536 pixels and a row string at most 1024
// characters.
constexpr unsigned kLargest = 256;  // pixels a side; an icon is far smaller
constexpr unsigned kMostCharsPerPixel = 4;

struct Header {
  unsigned width = 0, height = 0, colours = 0, chars_per_pixel = 0;
};

// Example: "16 16 2 1" gives a 16 by 16 image with 2 colours of 1 character each.
Result<Header> read_header(std::span<const char* const> lines) {
  Header header;
  if (lines.empty() || lines[0] == nullptr) return Error{"no sizes string", 0};
  // Through %n, `end` receives how many characters the four numbers took, so only the rest of the
  // string is searched for XPMEXT; %n is not counted in sscanf's result, hence the test against 4.
  int end = 0;
  if (std::sscanf(lines[0], "%u %u %u %u%n", &header.width, &header.height, &header.colours,
                  &header.chars_per_pixel, &end) != 4) {
    return Error{"the sizes string is not \"width height colours chars-per-pixel\"", 0};
  }
  // Extensions would send libXpm looking for strings past the pixels.
  if (std::strstr(lines[0] + end, "XPMEXT") != nullptr) return Error{"extensions", 0};
  if (header.width == 0 || header.height == 0 || header.width > kLargest ||
      header.height > kLargest) {
    return Error{"size out of 1 to 256", 0};
  }
  if (header.colours == 0 || header.chars_per_pixel == 0 ||
      header.chars_per_pixel > kMostCharsPerPixel) {
    return Error{"no colours, or not 1 to 4 characters a pixel", 0};
  }
  return header;
}

// libXpm reads a colour's key and a row's pixels a fixed number of characters at a time, not
// stopping at a string's end, and says nothing of where a pixel fails: check the strings first.
Result<void> check_strings(std::span<const char* const> lines, const Header& header) {
  // The sizes string, one string a colour, one a row: 2 colours and 16 rows need 19 strings. When
  // too few, the offset is lines.size(), one past the last string given.
  const std::size_t needed = 1 + static_cast<std::size_t>(header.colours) + header.height;
  if (lines.size() < needed) return Error{"fewer strings than colours and rows", lines.size()};
  const std::size_t key_length = header.chars_per_pixel;
  // The views point into the caller's strings, which outlive this call; a key declared twice is
  // kept once.
  std::set<std::string_view> keys;
  for (std::size_t line = 1; line < needed; ++line) {
    if (lines[line] == nullptr) return Error{"missing string", line};
    const std::string_view text = lines[line];
    // Strings 1 to `colours` are colours: a key, then at least one more character for its value.
    if (line <= header.colours) {
      if (text.size() <= key_length) return Error{"colour without a value", line};
      keys.insert(text.substr(0, key_length));
      continue;
    }
    // Example: 16 pixels wide at 2 characters a pixel needs exactly 32 characters.
    if (text.size() != header.width * key_length) {
      return Error{"row not as wide as the image", line};
    }
    for (std::size_t at = 0; at < text.size(); at += key_length) {
      if (!keys.contains(text.substr(at, key_length))) {
        return Error{"pixel \"" + std::string(text.substr(at, key_length)) + "\" has no colour",
                     line};
      }
    }
  }
  return {};
}

// "None" gives 0, a transparent pixel; otherwise alpha is 0xFF. In the 13-character form all
// digits must be hex but only each channel's first two count: "#12345678ABCD" gives 0xFF1256AB.
std::optional<std::uint32_t> parse_colour(const char* text) {
  if (text == nullptr) return std::nullopt;
  if (strcasecmp(text, "None") == 0) return 0u;
  const std::size_t length = std::strlen(text);
  if (text[0] != '#' || (length != 7 && length != 13)) return std::nullopt;
  const std::size_t digits = (length - 1) / 3;  // per channel; the top two count
  std::uint32_t argb = 0xFF000000u;
  for (int channel = 0; channel < 3; ++channel) {
    unsigned value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
      const char c = text[1 + channel * digits + i];
      const char* hex = "0123456789abcdef";
      // Upper-case letters fold to lower case; a zero byte is excluded first because strchr would
      // match the terminator.
      const char* at = c != 0 ? std::strchr(hex, c | 0x20) : nullptr;
      if (at == nullptr) return std::nullopt;
      if (i < 2) value = value * 16 + static_cast<unsigned>(at - hex);
    }
    argb |= value << (16 - 8 * channel);
  }
  return argb;
}

// Takes the first value present among the colour, greyscale, four-level grey and mono keys, in
// that order.
const char* colour_text(const XpmColor& colour) {
  for (const char* text : {colour.c_color, colour.g_color, colour.g4_color, colour.m_color}) {
    if (text != nullptr) return text;
  }
  return nullptr;
}

}  // namespace

Result<ArgbImage> read_xpm(std::span<const char* const> lines) {
  const Result<Header> read = read_header(lines);
  if (!read.has_value()) return read.error();
  const Header& header = read.value();
  if (const Result<void> checked = check_strings(lines, header); !checked.has_value()) {
    return checked.error();
  }

  XpmImage parsed;
  // libXpm only reads the strings, though it takes them as writable.
  const int status = XpmCreateXpmImageFromData(const_cast<char**>(lines.data()), &parsed, nullptr);
  if (status != XpmSuccess) {
    return Error{status == XpmNoMemory ? "out of memory" : "not XPM: a key or pixel unknown", 0};
  }
  // The deleter frees only what libXpm allocated inside `parsed`, a stack object, on every return
  // after parsing succeeded.
  const auto free_parsed = [](XpmImage* image) { XpmFreeXpmImage(image); };
  const std::unique_ptr<XpmImage, decltype(free_parsed)> owned(&parsed, free_parsed);

  std::vector<std::uint32_t> palette;
  // The offset 1 + i names the string of the i-th colour in libXpm's table.
  for (unsigned i = 0; i < parsed.ncolors; ++i) {
    const char* text = colour_text(parsed.colorTable[i]);
    const auto argb = parse_colour(text);
    if (!argb) {
      return Error{"colour \"" + std::string(text != nullptr ? text : "") +
                       "\" is not #RRGGBB, #RRRRGGGGBBBB or None",
                   1 + i};
    }
    palette.push_back(*argb);
  }
  ArgbImage image{static_cast<int>(parsed.width), static_cast<int>(parsed.height), {}};
  image.argb.reserve(static_cast<std::size_t>(parsed.width) * parsed.height);
  // parsed.data holds one colour-table index a pixel, row by row, which picks that pixel's palette
  // entry.
  for (std::size_t i = 0; i < static_cast<std::size_t>(parsed.width) * parsed.height; ++i) {
    image.argb.push_back(palette[parsed.data[i]]);
  }
  return image;
}

}  // namespace runtime
