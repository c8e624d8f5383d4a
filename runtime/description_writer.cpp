// Lays a window description. Each length field is written as a placeholder and filled in
// once what it counts is laid. The structure bytes come from the records' parent ids. Whatever
// the reader would reject is refused here, so every written description reads back.
#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "runtime/description.h"
#include "runtime/description_encoding.h"

namespace runtime::description {
namespace {

// Appends bytes in little-endian order. Length fields are laid as zeros first, then patched in
// place by fill_length once their content is written.
class Output {
 public:
  // Reserves only the header's size; the vector still grows as records are added.
  Output() { bytes_.reserve(kHeaderSize); }

  std::size_t offset() const { return bytes_.size(); }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

  void bytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  void u8(std::uint8_t value) { bytes_.push_back(value); }
  void u16(std::uint16_t value) { le(value, 2); }
  void u32(std::uint32_t value) { le(value, 4); }
  // The signed and float writers lay the value's bit pattern, so -2 as i16 becomes FE FF.
  void i16(std::int16_t value) { u16(std::bit_cast<std::uint16_t>(value)); }
  void i32(std::int32_t value) { u32(std::bit_cast<std::uint32_t>(value)); }
  void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }

  // Fills the u32 field laid earlier at `at` with the count of bytes from `from` to the end.
  Result<void> fill_length(std::size_t at, std::size_t from, std::string_view field) {
    // Counts from `from` to the current end. The record size passes from == at, so it includes its
    // own 4 bytes: a placeholder at 100 with the end at 130 gives 30.
    const std::size_t length = bytes_.size() - from;
    if (length > std::numeric_limits<std::uint32_t>::max()) {
      return Error{std::string(field) + " does not fit in 32 bits", at};
    }
    // Overwrites the four placeholder bytes low byte first, so `at` must point at a u32 laid
    // earlier.
    for (std::size_t i = 0; i < 4; ++i) {
      bytes_[at + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    return {};
  }

 private:
  // Writes the low byte first, so 0x1234 with width 2 becomes 34 12.
  void le(std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
      bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }

  std::vector<std::uint8_t> bytes_;
};

// Lays a u16 byte count, the bytes, then a 0 that the count leaves out, so "Form1" takes 2 + 5 + 1
// = 8 bytes.
Result<void> write_text(Output& out, std::string_view field, const std::string& text) {
  if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
    return Error{std::string(field) + " is longer than 65535 bytes", out.offset()};
  }
  out.u16(static_cast<std::uint16_t>(text.size()));
  out.bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  out.u8(0);
  return {};
}

// Writes left, top, width, height in that order. Only the 16-bit form checks the range, so 40000
// fails there but passes as 32-bit. Values already laid before a failure stay in the output, but
// the failed write discards it.
Result<void> write_placement(Output& out, Encoding encoding, const Placement& placement) {
  for (std::int32_t value : {placement.left, placement.top, placement.width, placement.height}) {
    if (encoding == Encoding::kPlacement32) {
      out.i32(value);
    } else if (value < std::numeric_limits<std::int16_t>::min() ||
               value > std::numeric_limits<std::int16_t>::max()) {
      return Error{"placement value " + std::to_string(value) + " does not fit in 16 bits",
                   out.offset()};
    } else {
      out.i16(static_cast<std::int16_t>(value));
    }
  }
  return {};
}

void write_user_scale(Output& out, const ScaleValue& scale) {
  out.u16(scale.mode);
  for (float value : {scale.left, scale.top, scale.width, scale.height}) out.f32(value);
}

Result<void> write_picture(Output& out, const JpegBytes& jpeg) {
  if (!is_whole_jpeg(jpeg.bytes)) {
    return Error{"JPEG file does not run from FF D8 to FF D9", out.offset()};
  }
  // Leaves 8 bytes of room under the u32 limit for the rest of the entry; fill_length checks the
  // final count again.
  if (jpeg.bytes.size() > std::numeric_limits<std::uint32_t>::max() - 8) {
    return Error{"JPEG file is too long for a picture entry", out.offset()};
  }
  const std::size_t n_at = out.offset();
  out.u32(0);
  out.bytes(kPictureTag);
  out.u32(static_cast<std::uint32_t>(jpeg.bytes.size()));
  out.bytes(jpeg.bytes);
  // Counting from n_at + 4 leaves n's own four bytes out of n.
  return out.fill_length(n_at, n_at + 4, "picture entry length n");
}

// The value's kind must be the one that the code's encoding lays.
bool holds_kind(const Value& value, Encoding encoding) {
  // Checked before write_value, so the std::get calls there always find the alternative they ask
  // for.
  switch (encoding) {
    case Encoding::kU8:
      return std::holds_alternative<std::uint8_t>(value);
    case Encoding::kU16:
      return std::holds_alternative<std::uint16_t>(value);
    case Encoding::kI32:
      return std::holds_alternative<std::int32_t>(value);
    case Encoding::kText:
      return std::holds_alternative<std::string>(value);
    case Encoding::kPlacement32:
    case Encoding::kPlacement16:
      return std::holds_alternative<Placement>(value);
    case Encoding::kUserScale:
      return std::holds_alternative<ScaleValue>(value);
    case Encoding::kPicture:
      return std::holds_alternative<JpegBytes>(value);
  }
  // Reached only for an encoding value outside the listed enumerators.
  return false;
}

Result<void> write_value(Output& out, Encoding encoding, const Value& value) {
  switch (encoding) {
    case Encoding::kU8:
      out.u8(std::get<std::uint8_t>(value));
      return {};
    case Encoding::kU16:
      out.u16(std::get<std::uint16_t>(value));
      return {};
    case Encoding::kI32:
      out.i32(std::get<std::int32_t>(value));
      return {};
    case Encoding::kText:
      return write_text(out, "text", std::get<std::string>(value));
    case Encoding::kPlacement32:
    case Encoding::kPlacement16:
      return write_placement(out, encoding, std::get<Placement>(value));
    case Encoding::kUserScale:
      write_user_scale(out, std::get<ScaleValue>(value));
      return {};
    case Encoding::kPicture:
      return write_picture(out, std::get<JpegBytes>(value));
  }
  return Error{"unknown encoding", out.offset()};
}

// Lays a u32 size covering the whole record, then the id, the name as text and the type byte. Each
// property follows as a code byte and its encoded value, and the list closes with
// kEndOfProperties.
Result<void> write_record(Output& out, const Record& record) {
  const std::size_t record_at = out.offset();
  out.u32(0);
  out.u8(record.id);
  if (auto step = write_text(out, "control name", record.name); !step.has_value()) return step;
  out.u8(static_cast<std::uint8_t>(record.type));
  for (const Property& property : record.properties) {
    // The encoding depends on both the control type and the code, so one code can be laid
    // differently in two types' records.
    const std::optional<Encoding> encoding = encoding_of(record.type, property.code);
    if (!encoding) {
      return Error{"unknown property code " + hex_byte(property.code) + " in the record of " +
                       std::string(control_type_name(record.type)),
                   out.offset()};
    }
    if (!holds_kind(property.value, *encoding)) {
      return Error{"property " + hex_byte(property.code) + " of " + record.name +
                       " holds a value of the wrong kind",
                   out.offset()};
    }
    out.u8(property.code);
    if (auto step = write_value(out, *encoding, property.value); !step.has_value()) return step;
  }
  out.u8(kEndOfProperties);
  return out.fill_length(record_at, record_at, "record size");
}

// The record's place in the tree: the window first and alone at its level, every other
// record under an earlier one.
Result<void> check_record(const Description& description, std::size_t position, std::size_t at) {
  const Record& record = description.records[position];
  // Ids must equal positions 0, 1, 2, and so on, which lets parent ids index records directly in
  // write_structure.
  if (record.id != position) {
    return Error{"control id " + std::to_string(record.id) + " stands at position " +
                     std::to_string(position) + "; ids must rise from 0 by one",
                 at};
  }
  if (!is_control_type(static_cast<std::uint8_t>(record.type))) {
    return Error{"unknown control type of " + record.name, at};
  }
  if (position == 0) {
    if (record.type != ControlType::kWindow || record.parent != -1) {
      return Error{"the first record is not a window's at the top level", at};
    }
  } else if (record.type == ControlType::kWindow) {
    return Error{"window record " + record.name + " stands below the window", at};
  } else if (record.parent < 0 || static_cast<std::size_t>(record.parent) >= position) {
    return Error{record.name + "'s parent is not an earlier record", at};
  }
  return {};
}

// The structure bytes after record `position - 1` that place record `position` under its
// parent, or end the description when `position` is past the last record.
Result<void> write_structure(Output& out, const Description& description, std::size_t position) {
  // Requires position >= 1. For the records window, A under the window, B under A, then C under
  // the window, it lays kChildList before A, kChildList before B, kListEnd then kSibling before C,
  // and kListEnd then kEnd at the end.
  const Record& previous = description.records[position - 1];
  const bool at_end = position == description.records.size();
  const int parent = at_end ? -1 : description.records[position].parent;
  if (!at_end && parent == previous.id) {
    out.u8(static_cast<std::uint8_t>(Structure::kChildList));
    return {};
  }
  int level = previous.parent;
  while (level != parent) {
    // Walking past the window without meeting the parent means the record is not under the
    // previous record's chain. At the end the parent is -1, so the walk always stops at the
    // window.
    if (level < 0) {
      return Error{description.records[position].name +
                       "'s parent is neither the record before it nor one of that record's "
                       "ancestors: records must follow a depth-first walk",
                   out.offset()};
    }
    out.u8(static_cast<std::uint8_t>(Structure::kListEnd));
    // Closes one list level per step, moving to the parent's record; check_record has ensured that
    // parent is an earlier, valid index.
    level = description.records[static_cast<std::size_t>(level)].parent;
  }
  out.u8(static_cast<std::uint8_t>(at_end ? Structure::kEnd : Structure::kSibling));
  return {};
}

// Lays the fixed fields, pads with zeros up to kLengthOffset, and leaves a u32 placeholder there
// for the description length.
void write_header(Output& out, const Description& description) {
  out.bytes(kLeadBytes);
  out.u16(kBlockLength);
  out.u8(description.control_count);
  for (const Guid& guid : {description.guid1, description.guid2, description.guid3}) {
    out.bytes(guid);
  }
  while (out.offset() < kLengthOffset) out.u8(0);
  out.u32(0);
}

}  // namespace

Result<std::vector<std::uint8_t>> write(const Description& description) {
  // Must come first, because records.size() - 1 below would wrap around on an empty list.
  if (description.records.empty()) return Error{"no window record", kHeaderSize};
  if (description.control_count != description.records.size() - 1) {
    return Error{"control count " + std::to_string(description.control_count) + " but " +
                     std::to_string(description.records.size() - 1) + " controls follow the window",
                 4};
  }
  Output out;
  write_header(out, description);
  for (std::size_t position = 0; position < description.records.size(); ++position) {
    // Validation runs before the structure bytes, since write_structure relies on ids and parents
    // being already checked.
    if (auto step = check_record(description, position, out.offset()); !step.has_value()) {
      return step.error();
    }
    if (position > 0) {
      if (auto step = write_structure(out, description, position); !step.has_value()) {
        return step.error();
      }
    }
    if (auto step = write_record(out, description.records[position]); !step.has_value()) {
      return step.error();
    }
  }
  // Position == size closes every open list and lays kEnd.
  if (auto step = write_structure(out, description, description.records.size());
      !step.has_value()) {
    return step.error();
  }
  // The description length counts from kLengthOffset itself, so it includes its own four bytes.
  if (auto step = out.fill_length(kLengthOffset, kLengthOffset, "description length");
      !step.has_value()) {
    return step.error();
  }
  return out.take();
}

}  // namespace runtime::description
