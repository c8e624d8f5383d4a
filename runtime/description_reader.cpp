// Reads a window description: the header, then each record with its property entries, then
// the structure bytes that place the next record in the tree. Every read is bounded by the
// bytes left in the description or in the current record; a break of the format comes back
// as an Error naming the field and its offset.
#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/description.h"
#include "runtime/description_encoding.h"

namespace runtime::description {
namespace {

using Failure = std::optional<Error>;

// A read position over a bounded run of the description's bytes.
class Stream {
 public:
  Stream(std::span<const std::uint8_t> bytes, std::size_t base, std::string limit)
      : bytes_(bytes), base_(base), limit_(std::move(limit)) {}

  std::size_t offset() const { return base_ + position_; }  // from the description's start
  std::size_t left() const { return bytes_.size() - position_; }

  Failure take(std::size_t count, std::string_view field, std::span<const std::uint8_t>& out) {
    if (count > left()) {
      return Error{std::string(field) + " needs " + std::to_string(count) + " bytes but " +
                       std::to_string(left()) + " are left before " + limit_,
                   offset()};
    }
    out = bytes_.subspan(position_, count);
    position_ += count;
    return std::nullopt;
  }

  // The next `count` bytes as a stream of their own; the caller has checked `count`.
  Stream split(std::size_t count, std::string limit) {
    Stream part(bytes_.subspan(position_, count), offset(), std::move(limit));
    position_ += count;
    return part;
  }

  template <typename Unsigned>
  Failure unsigned_le(std::string_view field, Unsigned& out) {
    std::span<const std::uint8_t> bytes;
    if (auto failure = take(sizeof(Unsigned), field, bytes)) return failure;
    out = 0;
    for (std::size_t i = sizeof(Unsigned); i-- > 0;) {
      out = static_cast<Unsigned>((out << 8) | bytes[i]);
    }
    return std::nullopt;
  }

  Failure u8(std::string_view field, std::uint8_t& out) { return unsigned_le(field, out); }
  Failure u16(std::string_view field, std::uint16_t& out) { return unsigned_le(field, out); }
  Failure u32(std::string_view field, std::uint32_t& out) { return unsigned_le(field, out); }

  Failure i16(std::string_view field, std::int32_t& out) {
    std::uint16_t bits = 0;
    if (auto failure = u16(field, bits)) return failure;
    out = std::bit_cast<std::int16_t>(bits);
    return std::nullopt;
  }

  Failure i32(std::string_view field, std::int32_t& out) {
    std::uint32_t bits = 0;
    if (auto failure = u32(field, bits)) return failure;
    out = std::bit_cast<std::int32_t>(bits);
    return std::nullopt;
  }

  Failure f32(std::string_view field, float& out) {
    std::uint32_t bits = 0;
    if (auto failure = u32(field, bits)) return failure;
    out = std::bit_cast<float>(bits);
    return std::nullopt;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t base_;
  std::size_t position_ = 0;
  std::string limit_;  // what ends the bytes, for messages
};

Failure read_text(Stream& stream, std::string_view field, std::string& out) {
  std::uint16_t count = 0;
  std::span<const std::uint8_t> bytes;
  if (auto failure = stream.u16(field, count)) return failure;
  if (auto failure = stream.take(count, field, bytes)) return failure;
  const std::size_t zero_at = stream.offset();
  std::uint8_t zero = 0;
  if (auto failure = stream.u8(field, zero)) return failure;
  if (zero != 0) {
    return Error{std::string(field) + " of " + std::to_string(count) +
                     " bytes is not followed by its zero byte",
                 zero_at};
  }
  out.assign(bytes.begin(), bytes.end());
  return std::nullopt;
}

Failure read_placement(Stream& stream, Encoding encoding, Placement& out) {
  for (std::int32_t* field : {&out.left, &out.top, &out.width, &out.height}) {
    auto failure = encoding == Encoding::kPlacement32 ? stream.i32("placement", *field)
                                                      : stream.i16("placement", *field);
    if (failure) return failure;
  }
  return std::nullopt;
}

Failure read_user_scale(Stream& stream, ScaleValue& out) {
  if (auto failure = stream.u16("user scale mode", out.mode)) return failure;
  for (float* field : {&out.left, &out.top, &out.width, &out.height}) {
    if (auto failure = stream.f32("user scale", *field)) return failure;
  }
  return std::nullopt;
}

Failure read_picture(Stream& stream, JpegBytes& out) {
  const std::size_t entry_at = stream.offset();
  std::uint32_t n = 0;
  if (auto failure = stream.u32("picture entry length n", n)) return failure;
  if (n < 8) {
    return Error{"picture entry length n = " + std::to_string(n) + " is shorter than its tag and m",
                 entry_at};
  }
  std::span<const std::uint8_t> entry;
  if (auto failure = stream.take(n, "picture entry", entry)) return failure;
  Stream body(entry, entry_at + 4, "the picture entry's end");
  std::span<const std::uint8_t> tag;
  std::uint32_t m = 0;
  if (auto failure = body.take(kPictureTag.size(), "picture tag", tag)) return failure;
  if (!std::ranges::equal(tag, kPictureTag)) {
    return Error{"picture tag is not 6C 74 00 00", entry_at + 4};
  }
  if (auto failure = body.u32("JPEG length m", m)) return failure;
  if (std::uint64_t{m} + 8 != n) {
    return Error{"picture entry length n = " + std::to_string(n) +
                     " is not m + 8 (m = " + std::to_string(m) + ")",
                 entry_at};
  }
  if (auto failure = body.take(m, "JPEG file", out.bytes)) return failure;
  if (!is_whole_jpeg(out.bytes)) {
    return Error{"JPEG file does not run from FF D8 to FF D9", entry_at + 12};
  }
  return std::nullopt;
}

Failure read_value(Stream& stream, Encoding encoding, Value& out) {
  switch (encoding) {
    case Encoding::kU8:
      return stream.u8("u8 value", out.emplace<std::uint8_t>());
    case Encoding::kU16:
      return stream.u16("u16 value", out.emplace<std::uint16_t>());
    case Encoding::kI32:
      return stream.i32("i32 value", out.emplace<std::int32_t>());
    case Encoding::kText:
      return read_text(stream, "text", out.emplace<std::string>());
    case Encoding::kPlacement32:
    case Encoding::kPlacement16:
      return read_placement(stream, encoding, out.emplace<Placement>());
    case Encoding::kUserScale:
      return read_user_scale(stream, out.emplace<ScaleValue>());
    case Encoding::kPicture:
      return read_picture(stream, out.emplace<JpegBytes>());
  }
  return Error{"unknown encoding", stream.offset()};
}

Failure read_properties(Stream& body, Record& record) {
  for (;;) {
    const std::size_t code_at = body.offset();
    std::uint8_t code = 0;
    if (auto failure = body.u8("property code", code)) return failure;
    if (code == kEndOfProperties) {
      if (body.left() != 0) {
        return Error{"record's end byte FF comes " + std::to_string(body.left()) +
                         " bytes before the end its size gives",
                     code_at};
      }
      return std::nullopt;
    }
    const std::optional<Encoding> encoding = encoding_of(record.type, code);
    if (!encoding) {
      return Error{"unknown property code " + hex_byte(code) + " in the record of " +
                       std::string(control_type_name(record.type)),
                   code_at};
    }
    Property& property = record.properties.emplace_back();
    property.code = code;
    if (auto failure = read_value(body, *encoding, property.value)) return failure;
  }
}

// `position` counts the records before this one; the window's record is the first.
Failure read_record(Stream& stream, std::size_t position, Record& record) {
  const std::size_t record_at = stream.offset();
  std::uint32_t size = 0;
  if (auto failure = stream.u32("record size", size)) return failure;
  if (size < kEmptyRecordSize) {
    return Error{"record size " + std::to_string(size) + " is less than the " +
                     std::to_string(kEmptyRecordSize) + " bytes of an empty record",
                 record_at};
  }
  if (size - 4 > stream.left()) {
    return Error{"record size " + std::to_string(size) + " runs past the description's end",
                 record_at};
  }
  Stream body =
      stream.split(size - 4, "the record's end (record size " + std::to_string(size) + ")");
  if (auto failure = body.u8("control id", record.id)) return failure;
  if (record.id != position) {
    return Error{"control id " + std::to_string(record.id) + " stands at position " +
                     std::to_string(position) + "; ids must rise from 0 by one",
                 record_at + 4};
  }
  if (auto failure = read_text(body, "control name", record.name)) return failure;
  const std::size_t type_at = body.offset();
  std::uint8_t type = 0;
  if (auto failure = body.u8("control type", type)) return failure;
  if (!is_control_type(type)) {
    return Error{"unknown control type " + hex_byte(type), type_at};
  }
  record.type = static_cast<ControlType>(type);
  if ((position == 0) != (record.type == ControlType::kWindow)) {
    return Error{position == 0 ? "the first record is not a window's (type 0x0D)"
                               : "a window record (type 0x0D) stands below the window",
                 type_at};
  }
  return read_properties(body, record);
}

// Reads structure bytes up to the next record or the end. `parent` is the id whose child
// list is current, -1 at the window's level; `ended` is set on the final 04.
Failure read_structure(Stream& stream, const Description& description, int& parent, bool& ended) {
  bool after_list_end = false;
  for (;;) {
    const std::size_t byte_at = stream.offset();
    std::uint8_t byte = 0;
    if (auto failure = stream.u8("structure byte", byte)) return failure;
    switch (static_cast<Structure>(byte)) {
      case Structure::kChildList:
        if (after_list_end) {
          return Error{"structure byte 01 follows 02: no record to open a child list on", byte_at};
        }
        parent = description.records.back().id;
        return std::nullopt;
      case Structure::kSibling:
        if (parent < 0) return Error{"structure byte 03 at the window's level", byte_at};
        return std::nullopt;
      case Structure::kListEnd:
        if (parent < 0) return Error{"structure byte 02 at the window's level", byte_at};
        parent = description.records[static_cast<std::size_t>(parent)].parent;
        after_list_end = true;
        break;
      case Structure::kEnd:
        if (parent >= 0) return Error{"structure byte 04 inside a child list", byte_at};
        if (stream.left() != 0) {
          return Error{std::to_string(stream.left()) + " bytes after the final 04",
                       stream.offset()};
        }
        ended = true;
        return std::nullopt;
      default:
        return Error{"structure byte " + hex_byte(byte) + " is not one of 01 to 04", byte_at};
    }
  }
}

Failure read_header(Stream& stream, Description& description) {
  std::span<const std::uint8_t> lead;
  if (auto failure = stream.take(kLeadBytes.size(), "lead bytes", lead)) return failure;
  if (!std::ranges::equal(lead, kLeadBytes)) return Error{"lead bytes are not FF CC", 0};
  std::uint16_t block_length = 0;
  if (auto failure = stream.u16("block length", block_length)) return failure;
  if (block_length != kBlockLength) {
    return Error{"block length " + std::to_string(block_length) + " is not 49", 2};
  }
  if (auto failure = stream.u8("control count", description.control_count)) return failure;
  for (Guid* guid : {&description.guid1, &description.guid2, &description.guid3}) {
    std::span<const std::uint8_t> bytes;
    if (auto failure = stream.take(guid->size(), "GUID", bytes)) return failure;
    std::ranges::copy(bytes, guid->begin());
  }
  std::span<const std::uint8_t> reserved;
  if (auto failure = stream.take(kLengthOffset - kReservedOffset, "zero bytes", reserved)) {
    return failure;
  }
  if (auto nonzero = std::ranges::find_if(reserved, [](auto byte) { return byte != 0; });
      nonzero != reserved.end()) {
    return Error{"byte in the 36 zero bytes is not zero",
                 kReservedOffset + static_cast<std::size_t>(nonzero - reserved.begin())};
  }
  std::uint32_t length = 0;
  if (auto failure = stream.u32("description length", length)) return failure;
  if (length != stream.left() + 4) {
    return Error{"description length " + std::to_string(length) + " disagrees with the " +
                     std::to_string(stream.left() + 4) + " bytes from offset 89 on",
                 kLengthOffset};
  }
  return std::nullopt;
}

Failure read_records(Stream& stream, Description& description) {
  int parent = -1;
  for (bool ended = false; !ended;) {
    Record record;
    if (auto failure = read_record(stream, description.records.size(), record)) return failure;
    record.parent = parent;
    description.records.push_back(std::move(record));
    if (auto failure = read_structure(stream, description, parent, ended)) return failure;
  }
  if (description.control_count != description.records.size() - 1) {
    return Error{"control count " + std::to_string(description.control_count) + " but " +
                     std::to_string(description.records.size() - 1) + " controls follow the window",
                 4};
  }
  return std::nullopt;
}

}  // namespace

ReadResult read(std::span<const std::uint8_t> bytes) {
  Description description;
  Stream stream(bytes, 0, "the description's end");
  if (auto failure = read_header(stream, description)) return *failure;
  if (auto failure = read_records(stream, description)) return *failure;
  return description;
}

}  // namespace runtime::description
