#pragma once
// The window description: one byte stream that carries a window, its controls and their
// pictures. The reader is the one place where those bytes become values; the writer lays them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "form.h"

namespace runtime::description {

using Guid = std::array<std::uint8_t, 16>;  // in stored byte order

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

struct Property {
  std::uint8_t code = 0;
  Value value;
  bool operator==(const Property&) const = default;
};

struct Record {
  std::uint8_t id = 0;
  std::string name;
  ControlType type = ControlType::kImage;
  int parent = -1;  // the parent's id; -1 for the window's own record
  std::vector<Property> properties;  // in stored order
  bool operator==(const Record&) const = default;
};

struct Description {
  std::uint8_t control_count = 0;
  Guid guid1{}, guid2{}, guid3{};
  std::vector<Record> records;  // in ascending id: a depth-first walk, parents first
  bool operator==(const Description&) const = default;
};

struct Error {
  std::string what;         // what is wrong, in words
  std::size_t offset = 0;   // where, from the description's first byte
};

using ReadResult = std::variant<Description, Error>;
using WriteResult = std::variant<std::vector<std::uint8_t>, Error>;

// Reads a whole description; never throws, never reads outside `bytes`.
ReadResult read(std::span<const std::uint8_t> bytes);

// Lays a description; fills in every length. Fails on a tree the format cannot hold.
WriteResult write(const Description& description);

}  // namespace runtime::description
