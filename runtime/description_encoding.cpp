/*
 * Holds the description format's out-of-line helpers: equality of picture entries by their
 * contents, and the wording that the reader's messages use for control types and bytes.
 */
#include "runtime/description_encoding.h"

#include <algorithm>
#include <cstdio>

#include "runtime/description.h"

namespace runtime::description {

// Compares the bytes that both views cover, not where they point, so pictures read from different
// buffers are equal when their JPEG files match.
bool JpegBytes::operator==(const JpegBytes& other) const {
  return std::ranges::equal(bytes, other.bytes);
}

std::string_view control_type_name(ControlType type) {
  switch (type) {
    case ControlType::kWindow:
      return "a window";
    case ControlType::kPictureBox:
      return "a picture box";
    case ControlType::kImage:
      return "an image control";
  }
  return "an unknown control";
}

std::string hex_byte(std::uint8_t byte) {
  // Five characters are "0x", two hex digits and the terminating zero; 26 gives "0x1A".
  char text[5];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace runtime::description
