#pragma once
// What the reader and the writer of window descriptions share: the fixed bytes of the layout
// and, for each control type, the table that says how each of its property codes is encoded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/description.h"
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

template <typename Code>
struct CodeEncoding {
  Code code;
  Encoding encoding;
};

// Each control type's codes, in the order its records store them.
inline constexpr CodeEncoding<WindowCode> kWindowEncodings[] = {
    {.code = WindowCode::kCaption, .encoding = Encoding::kText},
    {.code = WindowCode::kScaleMode, .encoding = Encoding::kU16},
    {.code = WindowCode::kUnnamedFlag43, .encoding = Encoding::kU8},
    {.code = WindowCode::kUnnamedFlag22, .encoding = Encoding::kU8},
    {.code = WindowCode::kUnnamedNumber, .encoding = Encoding::kI32},
    {.code = WindowCode::kUnnamedText, .encoding = Encoding::kText},
    {.code = WindowCode::kUnnamedFlag26, .encoding = Encoding::kU8},
    {.code = WindowCode::kUnnamedFlag27, .encoding = Encoding::kU8},
    {.code = WindowCode::kUnnamedFlag28, .encoding = Encoding::kU8},
    {.code = WindowCode::kUnnamedFlag32, .encoding = Encoding::kU8},
    {.code = WindowCode::kPlacement, .encoding = Encoding::kPlacement32},
    {.code = WindowCode::kUnnamedFlag3E, .encoding = Encoding::kU8},
    {.code = WindowCode::kUnnamedFlag44, .encoding = Encoding::kU8},
};

inline constexpr CodeEncoding<PictureBoxCode> kPictureBoxEncodings[] = {
    {.code = PictureBoxCode::kPlacement, .encoding = Encoding::kPlacement16},
    {.code = PictureBoxCode::kUnnamedNumber, .encoding = Encoding::kU16},
    {.code = PictureBoxCode::kUserScale, .encoding = Encoding::kUserScale},
    {.code = PictureBoxCode::kUnnamedFlag, .encoding = Encoding::kU8},
    {.code = PictureBoxCode::kAlignment, .encoding = Encoding::kU8},
};

inline constexpr CodeEncoding<ImageCode> kImageEncodings[] = {
    {.code = ImageCode::kPicture, .encoding = Encoding::kPicture},
    {.code = ImageCode::kPlacement, .encoding = Encoding::kPlacement16},
    {.code = ImageCode::kEnabled, .encoding = Encoding::kU8},
    {.code = ImageCode::kVisible, .encoding = Encoding::kU8},
    {.code = ImageCode::kDragMode, .encoding = Encoding::kU8},
    {.code = ImageCode::kUnnamedFlag, .encoding = Encoding::kU8},
};

template <typename Code, std::size_t kCount>
constexpr std::optional<Encoding> find_encoding(const CodeEncoding<Code> (&table)[kCount],
                                                std::uint8_t code) {
  for (const CodeEncoding<Code>& entry : table) {
    if (code_byte(entry.code) == code) return entry.encoding;
  }
  return std::nullopt;
}

constexpr std::optional<Encoding> encoding_of(ControlType type, std::uint8_t code) {
  switch (type) {
    case ControlType::kWindow:
      return find_encoding(kWindowEncodings, code);
    case ControlType::kPictureBox:
      return find_encoding(kPictureBoxEncodings, code);
    case ControlType::kImage:
      return find_encoding(kImageEncodings, code);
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
