#pragma once
// The window description: one byte stream that carries a window, its controls and their
// pictures. The reader is the one place where those bytes become values; the writer lays them.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/form.h"
#include "runtime/result.h"

namespace runtime::description {

using Guid = std::array<std::uint8_t, 16>;  // in stored byte order

// The GUID written {data1-data2-data3-data4}, laid out as stored: the first three fields
// little-endian, the last eight bytes in order.
constexpr Guid make_guid(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                         std::array<std::uint8_t, 8> data4) {
  return {static_cast<std::uint8_t>(data1),
          static_cast<std::uint8_t>(data1 >> 8),
          static_cast<std::uint8_t>(data1 >> 16),
          static_cast<std::uint8_t>(data1 >> 24),
          static_cast<std::uint8_t>(data2),
          static_cast<std::uint8_t>(data2 >> 8),
          static_cast<std::uint8_t>(data3),
          static_cast<std::uint8_t>(data3 >> 8),
          data4[0],
          data4[1],
          data4[2],
          data4[3],
          data4[4],
          data4[5],
          data4[6],
          data4[7]};
}

// The runtime's class identifier for windows: GUID 3 of every window description.
// {d0a91257-bac7-4c62-88bb-39b735d8c083}
inline constexpr Guid kWindowClassGuid =
    make_guid(0xd0a91257, 0xbac7, 0x4c62, {0x88, 0xbb, 0x39, 0xb7, 0x35, 0xd8, 0xc0, 0x83});

struct Placement {  // twips; stored as four i32 in a window's record, four i16 elsewhere
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Placement&) const = default;
};

struct ScaleValue {
  std::uint16_t mode = 0;
  float left = 0, top = 0, width = 0, height = 0;
  bool operator==(const ScaleValue&) const = default;
};

struct JpegBytes {  // a picture entry's file: a view into the stream, never a copy
  std::span<const std::uint8_t> bytes;
  bool operator==(const JpegBytes& other) const;
};

using Value = std::variant<std::uint8_t, std::uint16_t, std::int32_t, std::string, Placement,
                           ScaleValue, JpegBytes>;

// Property codes, one set per control type: the same property has a different code in each
// type, and a code means nothing outside its type. An "unnamed" code is one whose property is
// not known; a window stores it all the same.
enum class WindowCode : std::uint8_t {
  kCaption = 0x01,
  kScaleMode = 0x19,
  // Five of the eight unnamed flags are the border style, the maximize and minimize buttons,
  // the control box and the taskbar entry; which is which is not known, so each is named by
  // its code.
  kUnnamedFlag43 = 0x43,
  kUnnamedFlag22 = 0x22,
  kUnnamedNumber = 0x23,
  kUnnamedText = 0x24,
  kUnnamedFlag26 = 0x26,
  kUnnamedFlag27 = 0x27,
  kUnnamedFlag28 = 0x28,
  kUnnamedFlag32 = 0x32,
  kPlacement = 0x35,
  kUnnamedFlag3E = 0x3E,
  kUnnamedFlag44 = 0x44,
};

enum class PictureBoxCode : std::uint8_t {
  kPlacement = 0x05,
  kUnnamedNumber = 0x12,
  kUserScale = 0x1A,
  kUnnamedFlag = 0x43,
  kAlignment = 0x32,
};

enum class ImageCode : std::uint8_t {
  kPicture = 0x02,
  kPlacement = 0x03,
  kEnabled = 0x07,
  kVisible = 0x08,
  kDragMode = 0x0C,
  kUnnamedFlag = 0x18,
};

template <typename Code>
concept PropertyCode = std::same_as<Code, WindowCode> || std::same_as<Code, PictureBoxCode> ||
    std::same_as<Code, ImageCode>;

constexpr std::uint8_t code_byte(PropertyCode auto code) {
  return static_cast<std::uint8_t>(code);
}

struct Property {
  Property() = default;
  Property(PropertyCode auto code, Value value) : code(code_byte(code)), value(std::move(value)) {}

  std::uint8_t code = 0;  // as stored: read by the record's control type
  Value value;
  bool operator==(const Property&) const = default;
};

struct Record {
  std::uint8_t id = 0;
  std::string name;
  ControlType type = ControlType::kImage;
  int parent = -1;                   // the parent's id; -1 for the window's own record
  std::vector<Property> properties;  // in stored order
  bool operator==(const Record&) const = default;
};

struct Description {
  std::uint8_t control_count = 0;  // the controls after the window's record: the highest id
  Guid guid1{}, guid2{}, guid3{};
  std::vector<Record> records;  // in ascending id: a depth-first walk, parents first
  bool operator==(const Description&) const = default;
};

// Reads a whole description; never throws, never reads outside `bytes`. Picture entries are
// views into `bytes`, which must outlive the result. Any break of the format is an Error, its
// offset counted from the description's first byte, and so is what the format leaves open but
// no writer lays: a 36-byte block that is not all zero, a code the control type does not list,
// a second record at the window's level, a window record below the window, 01 right after 02,
// and 04 inside a child list.
Result<Description> read(std::span<const std::uint8_t> bytes);

// Lays a description; fills in every length. Fails on a tree the format cannot hold.
Result<std::vector<std::uint8_t>> write(const Description& description);

}  // namespace runtime::description
