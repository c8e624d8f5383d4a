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

// A read position over a bounded run of the description's bytes.
class Stream {
 public:
  // `base` is the offset of bytes[0] from the start of the description, so every error offset is
  // absolute. `limit` names what ends this run in the messages.
  Stream(std::span<const std::uint8_t> bytes, std::size_t base, std::string limit)
      : bytes_(bytes), base_(base), limit_(std::move(limit)) {}

  std::size_t offset() const { return base_ + position_; }  // from the description's start
  std::size_t left() const { return bytes_.size() - position_; }

  // When too few bytes are left, nothing is consumed and the Error names the field, the count it
  // needs and the count left, at the current offset. For example, a record size wanting 4 bytes
  // with 2 left gives "record size needs 4 bytes but 2 are left before the description's end". On
  // success `out` views the bytes without copying them.
  Result<void> take(std::size_t count, std::string_view field, std::span<const std::uint8_t>& out) {
    if (count > left()) {
      return Error{std::string(field) + " needs " + std::to_string(count) + " bytes but " +
                       std::to_string(left()) + " are left before " + limit_,
                   offset()};
    }
    out = bytes_.subspan(position_, count);
    position_ += count;
    return {};
  }

  // The next `count` bytes as a stream of their own; the caller has checked `count`.
  Stream split(std::size_t count, std::string limit) {
    // The part's base is the current absolute offset, so its errors still point into the whole
    // description. The parent moves past all `count` bytes whatever the part goes on to read.
    Stream part(bytes_.subspan(position_, count), offset(), std::move(limit));
    position_ += count;
    return part;
  }

  template <typename Unsigned>
  Result<void> unsigned_le(std::string_view field, Unsigned& out) {
    std::span<const std::uint8_t> bytes;
    if (auto step = take(sizeof(Unsigned), field, bytes); !step.has_value()) return step;
    out = 0;
    // Little-endian: walks from the last byte to the first, shifting in eight bits each time; the
    // bytes 31 00 give 0x0031 = 49.
    for (std::size_t i = sizeof(Unsigned); i-- > 0;) {
      out = static_cast<Unsigned>((out << 8) | bytes[i]);
    }
    return {};
  }

  Result<void> u8(std::string_view field, std::uint8_t& out) { return unsigned_le(field, out); }
  Result<void> u16(std::string_view field, std::uint16_t& out) { return unsigned_le(field, out); }
  Result<void> u32(std::string_view field, std::uint32_t& out) { return unsigned_le(field, out); }

  // Widens into an int32 because Placement's fields are 32-bit; the bit_cast keeps the sign, so FF
  // FF gives -1.
  Result<void> i16(std::string_view field, std::int32_t& out) {
    std::uint16_t bits = 0;
    if (auto step = u16(field, bits); !step.has_value()) return step;
    out = std::bit_cast<std::int16_t>(bits);
    return {};
  }

  Result<void> i32(std::string_view field, std::int32_t& out) {
    std::uint32_t bits = 0;
    if (auto step = u32(field, bits); !step.has_value()) return step;
    out = std::bit_cast<std::int32_t>(bits);
    return {};
  }

  // The float is the one whose bits are the little-endian u32.
  Result<void> f32(std::string_view field, float& out) {
    std::uint32_t bits = 0;
    if (auto step = u32(field, bits); !step.has_value()) return step;
    out = std::bit_cast<float>(bits);
    return {};
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t base_;
  std::size_t position_ = 0;
  std::string limit_;  // what ends the bytes, for messages
};

// A u16 byte count, that many bytes, then a required zero byte. `out` is assigned only after the
// zero byte passes, so it is untouched on any error. A count of 0 still needs its zero byte. Zero
// bytes inside the counted bytes are kept.
Result<void> read_text(Stream& stream, std::string_view field, std::string& out) {
  std::uint16_t count = 0;
  std::span<const std::uint8_t> bytes;
  if (auto step = stream.u16(field, count); !step.has_value()) return step;
  if (auto step = stream.take(count, field, bytes); !step.has_value()) return step;
  const std::size_t zero_at = stream.offset();
  std::uint8_t zero = 0;
  if (auto step = stream.u8(field, zero); !step.has_value()) return step;
  if (zero != 0) {
    return Error{std::string(field) + " of " + std::to_string(count) +
                     " bytes is not followed by its zero byte",
                 zero_at};
  }
  out.assign(bytes.begin(), bytes.end());
  return {};
}

Result<void> read_placement(Stream& stream, Encoding encoding, Placement& out) {
  // Fields are read in stored order: left, top, width, height. The 32-bit layout is used only for
  // kPlacement32.
  for (std::int32_t* field : {&out.left, &out.top, &out.width, &out.height}) {
    auto step = encoding == Encoding::kPlacement32 ? stream.i32("placement", *field)
                                                   : stream.i16("placement", *field);
    if (!step.has_value()) return step;
  }
  return {};
}

Result<void> read_user_scale(Stream& stream, ScaleValue& out) {
  if (auto step = stream.u16("user scale mode", out.mode); !step.has_value()) return step;
  for (float* field : {&out.left, &out.top, &out.width, &out.height}) {
    if (auto step = stream.f32("user scale", *field); !step.has_value()) return step;
  }
  return {};
}

Result<void> read_picture(Stream& stream, JpegBytes& out) {
  // Errors about n, m and the tag are reported at the entry's first byte, where n stands.
  const std::size_t entry_at = stream.offset();
  std::uint32_t n = 0;
  if (auto step = stream.u32("picture entry length n", n); !step.has_value()) return step;
  // n must at least cover the 4-byte tag and the 4-byte m.
  if (n < 8) {
    return Error{"picture entry length n = " + std::to_string(n) + " is shorter than its tag and m",
                 entry_at};
  }
  std::span<const std::uint8_t> entry;
  // The whole entry is taken from the outer stream before its inside is checked. An n running past
  // the record fails here, and on success the outer stream already stands past the entry.
  if (auto step = stream.take(n, "picture entry", entry); !step.has_value()) return step;
  // The body starts four bytes on, past n.
  Stream body(entry, entry_at + 4, "the picture entry's end");
  std::span<const std::uint8_t> tag;
  std::uint32_t m = 0;
  if (auto step = body.take(kPictureTag.size(), "picture tag", tag); !step.has_value()) return step;
  if (!std::ranges::equal(tag, kPictureTag)) {
    return Error{"picture tag is not 6C 74 00 00", entry_at + 4};
  }
  if (auto step = body.u32("JPEG length m", m); !step.has_value()) return step;
  // Summed in 64 bits so that m + 8 cannot wrap. For n = 1008, m must be 1000. Once this holds,
  // the body has exactly m bytes left, so the JPEG file fills the entry to its end.
  if (std::uint64_t{m} + 8 != n) {
    return Error{"picture entry length n = " + std::to_string(n) +
                     " is not m + 8 (m = " + std::to_string(m) + ")",
                 entry_at};
  }
  // `out.bytes` views the caller's bytes, which is why those must outlive the Description.
  if (auto step = body.take(m, "JPEG file", out.bytes); !step.has_value()) return step;
  if (!is_whole_jpeg(out.bytes)) {
    // entry_at + 12 is the JPEG file's first byte: 4 for n, 4 for the tag and 4 for m.
    return Error{"JPEG file does not run from FF D8 to FF D9", entry_at + 12};
  }
  return {};
}

// emplace sets the Value's alternative before reading, so its type follows the encoding even when
// the read fails.
Result<void> read_value(Stream& stream, Encoding encoding, Value& out) {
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

// Reads code and value pairs until FF. Each code is looked up in the table of the record's control
// type. This loop checks neither the table's order nor repeated codes.
Result<void> read_properties(Stream& body, Record& record) {
  for (;;) {
    const std::size_t code_at = body.offset();
    std::uint8_t code = 0;
    if (auto step = body.u8("property code", code); !step.has_value()) return step;
    if (code == kEndOfProperties) {
      // The body holds exactly the record's bytes after its size field, so FF has to be the
      // record's last byte.
      if (body.left() != 0) {
        return Error{"record's end byte FF comes " + std::to_string(body.left()) +
                         " bytes before the end its size gives",
                     code_at};
      }
      return {};
    }
    const std::optional<Encoding> encoding = encoding_of(record.type, code);
    if (!encoding) {
      return Error{"unknown property code " + hex_byte(code) + " in the record of " +
                       std::string(control_type_name(record.type)),
                   code_at};
    }
    // The property is added before its value is read. On a failure it stays partly filled, but
    // read drops the whole Description.
    Property& property = record.properties.emplace_back();
    property.code = code;
    if (auto step = read_value(body, *encoding, property.value); !step.has_value()) return step;
  }
}

// `position` counts the records before this one; the window's record is the first.
Result<void> read_record(Stream& stream, std::size_t position, Record& record) {
  const std::size_t record_at = stream.offset();
  std::uint32_t size = 0;
  if (auto step = stream.u32("record size", size); !step.has_value()) return step;
  // The size counts its own 4-byte field. The smallest record is 10 bytes: 4 for the size, 1 for
  // the id, 2 for the name length, 1 for the name's zero byte, 1 for the type and 1 for FF.
  if (size < kEmptyRecordSize) {
    return Error{"record size " + std::to_string(size) + " is less than the " +
                     std::to_string(kEmptyRecordSize) + " bytes of an empty record",
                 record_at};
  }
  // A size of at least 10 keeps size - 4 from wrapping.
  if (size - 4 > stream.left()) {
    return Error{"record size " + std::to_string(size) + " runs past the description's end",
                 record_at};
  }
  // The body bounds every property read to this record, so a long value cannot run into the
  // structure bytes that follow.
  Stream body =
      stream.split(size - 4, "the record's end (record size " + std::to_string(size) + ")");
  if (auto step = body.u8("control id", record.id); !step.has_value()) return step;
  // Ids must be 0, 1, 2 and so on in stream order. This is what lets read_structure index
  // `records` by id.
  if (record.id != position) {
    return Error{"control id " + std::to_string(record.id) + " stands at position " +
                     std::to_string(position) + "; ids must rise from 0 by one",
                 record_at + 4};
  }
  if (auto step = read_text(body, "control name", record.name); !step.has_value()) return step;
  const std::size_t type_at = body.offset();
  std::uint8_t type = 0;
  if (auto step = body.u8("control type", type); !step.has_value()) return step;
  if (!is_control_type(type)) {
    return Error{"unknown control type " + hex_byte(type), type_at};
  }
  record.type = static_cast<ControlType>(type);
  // Exactly the first record, and no other, is a window.
  if ((position == 0) != (record.type == ControlType::kWindow)) {
    return Error{position == 0 ? "the first record is not a window's (type 0x0D)"
                               : "a window record (type 0x0D) stands below the window",
                 type_at};
  }
  return read_properties(body, record);
}

// Reads structure bytes up to the next record or the end. `parent` is the id whose child
// list is current, -1 at the window's level; `ended` is set on the final 04.
Result<void> read_structure(Stream& stream, const Description& description, int& parent,
                            bool& ended) {
  // Set once a 02 has been read in this call: 01 needs a record just read to open its child list
  // on.
  bool after_list_end = false;
  // A run of 02s closes several lists before the 01, 03 or 04 that places the next record; "02 02
  // 03" closes two lists, then adds a sibling.
  for (;;) {
    const std::size_t byte_at = stream.offset();
    std::uint8_t byte = 0;
    if (auto step = stream.u8("structure byte", byte); !step.has_value()) return step;
    switch (static_cast<Structure>(byte)) {
      case Structure::kChildList:
        if (after_list_end) {
          return Error{"structure byte 01 follows 02: no record to open a child list on", byte_at};
        }
        // The record just read becomes the parent of the next one.
        parent = description.records.back().id;
        return {};
      case Structure::kSibling:
        // At the window's level a sibling would be a second top-level record.
        if (parent < 0) return Error{"structure byte 03 at the window's level", byte_at};
        return {};
      case Structure::kListEnd:
        if (parent < 0) return Error{"structure byte 02 at the window's level", byte_at};
        // Moves up one level. The parent's own parent is read from its record, which sits at index
        // `parent` because ids equal positions.
        parent = description.records[static_cast<std::size_t>(parent)].parent;
        after_list_end = true;
        break;
      case Structure::kEnd:
        // 04 is allowed only at the window's level, and it must be the description's last byte.
        if (parent >= 0) return Error{"structure byte 04 inside a child list", byte_at};
        if (stream.left() != 0) {
          return Error{std::to_string(stream.left()) + " bytes after the final 04",
                       stream.offset()};
        }
        ended = true;
        return {};
      default:
        return Error{"structure byte " + hex_byte(byte) + " is not one of 01 to 04", byte_at};
    }
  }
}

// Fixed layout: the lead bytes FF CC, a u16 block length of 49, the control count at offset 4,
// three GUIDs from offset 5, 36 zero bytes from offset 53 and the u32 length at offset 89. That is
// why the error offsets here are constants.
Result<void> read_header(Stream& stream, Description& description) {
  std::span<const std::uint8_t> lead;
  if (auto step = stream.take(kLeadBytes.size(), "lead bytes", lead); !step.has_value()) {
    return step;
  }
  if (!std::ranges::equal(lead, kLeadBytes)) return Error{"lead bytes are not FF CC", 0};
  std::uint16_t block_length = 0;
  if (auto step = stream.u16("block length", block_length); !step.has_value()) return step;
  if (block_length != kBlockLength) {
    return Error{"block length " + std::to_string(block_length) + " is not 49", 2};
  }
  if (auto step = stream.u8("control count", description.control_count); !step.has_value()) {
    return step;
  }
  // The GUIDs are copied in stored byte order, without reordering.
  for (Guid* guid : {&description.guid1, &description.guid2, &description.guid3}) {
    std::span<const std::uint8_t> bytes;
    if (auto step = stream.take(guid->size(), "GUID", bytes); !step.has_value()) return step;
    std::ranges::copy(bytes, guid->begin());
  }
  std::span<const std::uint8_t> reserved;
  // 89 - 53 = 36 bytes, each of which must be zero.
  if (auto step = stream.take(kLengthOffset - kReservedOffset, "zero bytes", reserved);
      !step.has_value()) {
    return step;
  }
  if (auto nonzero = std::ranges::find_if(reserved, [](auto byte) { return byte != 0; });
      nonzero != reserved.end()) {
    return Error{"byte in the 36 zero bytes is not zero",
                 kReservedOffset + static_cast<std::size_t>(nonzero - reserved.begin())};
  }
  std::uint32_t length = 0;
  if (auto step = stream.u32("description length", length); !step.has_value()) return step;
  // The length counts its own four bytes and everything after them. For a 200-byte description,
  // 107 bytes are left after offset 93, so the length must be 111 (200 - 89).
  if (length != stream.left() + 4) {
    return Error{"description length " + std::to_string(length) + " disagrees with the " +
                     std::to_string(stream.left() + 4) + " bytes from offset 89 on",
                 kLengthOffset};
  }
  return {};
}

// Alternates record and structure bytes until the final 04. The parent that the structure bytes
// set applies to the next record.
Result<void> read_records(Stream& stream, Description& description) {
  int parent = -1;
  for (bool ended = false; !ended;) {
    Record record;
    if (auto step = read_record(stream, description.records.size(), record); !step.has_value()) {
      return step;
    }
    // The parent comes from the structure bytes before this record, never from its own bytes.
    record.parent = parent;
    description.records.push_back(std::move(record));
    if (auto step = read_structure(stream, description, parent, ended); !step.has_value()) {
      return step;
    }
  }
  // The loop pushes at least one record, so size() - 1 cannot wrap. Offset 4 is the control count
  // byte.
  if (description.control_count != description.records.size() - 1) {
    return Error{"control count " + std::to_string(description.control_count) + " but " +
                     std::to_string(description.records.size() - 1) + " controls follow the window",
                 4};
  }
  return {};
}

}  // namespace

Result<Description> read(std::span<const std::uint8_t> bytes) {
  Description description;
  // A base of 0 makes every offset count from the description's first byte.
  Stream stream(bytes, 0, "the description's end");
  if (auto step = read_header(stream, description); !step.has_value()) return step.error();
  if (auto step = read_records(stream, description); !step.has_value()) return step.error();
  return description;
}

}  // namespace runtime::description
