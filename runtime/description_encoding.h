#pragma once
// What the reader and the writer of window descriptions share: the fixed bytes of the layout
// and the one table that says how each property code of a control type is encoded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/form.h"

namespace runtime::description {

inline constexpr std::array<std::uint8_t, 2> kLeadBytes = {0xFF, 0xCC};
inline constexpr std::uint16_t kBlockLength = 49;  // control count, three GUIDs, 36 zero bytes
inline constexpr std::size_t kGuid1Offset = 5;
inline constexpr std::size_t kReservedOffset = 53;  // the 36 zero bytes
inline constexpr std::size_t kLengthOffset = 89;    // u32 description length
inline constexpr std::size_t kHeaderSize = 93;
inline constexpr std::array<std::uint8_t, 4> kPictureTag = {0x6C, 0x74, 0x00, 0x00};
inline constexpr std::uint8_t kEndOfProperties = 0xFF;
// Record size field, id, name length, the name's zero byte, control type and end byte.
inline constexpr std::size_t kEmptyRecordSize = 10;

enum class Structure : std::uint8_t { kChildList = 1, kListEnd = 2, kSibling = 3, kEnd = 4 };

enum class Encoding {
  kU8,
  kU16,
  kI32,
  kText,         // u16 byte count, the bytes, a zero byte
  kPlacement32,  // four i32: left, top, width, height
  kPlacement16,  // four i16
  kUserScale,    // u16 mode, four f32
  kPicture,      // u32 n, tag, u32 m, m bytes of a JPEG file
};

struct CodeEncoding {
  ControlType type;
  std::uint8_t code;
  Encoding encoding;
};

inline constexpr CodeEncoding kCodeEncodings[] = {
    {ControlType::kWindow, 0x01, Encoding::kText},
    {ControlType::kWindow, 0x19, Encoding::kU16},
    {ControlType::kWindow, 0x43, Encoding::kU8},
    {ControlType::kWindow, 0x22, Encoding::kU8},
    {ControlType::kWindow, 0x23, Encoding::kI32},
    {ControlType::kWindow, 0x24, Encoding::kText},
    {ControlType::kWindow, 0x26, Encoding::kU8},
    {ControlType::kWindow, 0x27, Encoding::kU8},
    {ControlType::kWindow, 0x28, Encoding::kU8},
    {ControlType::kWindow, 0x32, Encoding::kU8},
    {ControlType::kWindow, 0x35, Encoding::kPlacement32},
    {ControlType::kWindow, 0x3E, Encoding::kU8},
    {ControlType::kWindow, 0x44, Encoding::kU8},
    {ControlType::kPictureBox, 0x05, Encoding::kPlacement16},
    {ControlType::kPictureBox, 0x12, Encoding::kU16},
    {ControlType::kPictureBox, 0x1A, Encoding::kUserScale},
    {ControlType::kPictureBox, 0x43, Encoding::kU8},
    {ControlType::kPictureBox, 0x32, Encoding::kU8},
    {ControlType::kImage, 0x02, Encoding::kPicture},
    {ControlType::kImage, 0x03, Encoding::kPlacement16},
    {ControlType::kImage, 0x07, Encoding::kU8},
    {ControlType::kImage, 0x08, Encoding::kU8},
    {ControlType::kImage, 0x0C, Encoding::kU8},
    {ControlType::kImage, 0x18, Encoding::kU8},
};

constexpr std::optional<Encoding> encoding_of(ControlType type, std::uint8_t code) {
  for (const CodeEncoding& entry : kCodeEncodings) {
    if (entry.type == type && entry.code == code) return entry.encoding;
  }
  return std::nullopt;
}

constexpr bool is_control_type(std::uint8_t byte) {
  return byte == static_cast<std::uint8_t>(ControlType::kWindow) ||
         byte == static_cast<std::uint8_t>(ControlType::kPictureBox) ||
         byte == static_cast<std::uint8_t>(ControlType::kImage);
}

// A JPEG file whole: from its start marker FF D8 to its end marker FF D9.
constexpr bool is_whole_jpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 &&
         bytes[bytes.size() - 2] == 0xFF && bytes[bytes.size() - 1] == 0xD9;
}

// "an image control": the control type as the messages name it.
std::string_view control_type_name(ControlType type);

// "0x1A": a byte as the messages name it.
std::string hex_byte(std::uint8_t byte);

}  // namespace runtime::description
