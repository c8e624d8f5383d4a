/*
 * Walks a JPEG file's marker framing: SOI first, then segments each with a big-endian length that
 * counts itself, and after each SOS the coded data up to the next real marker. The walk ends at
 * EOI, which must be the last two bytes. Every read is bounds-checked first, and the first error
 * is returned with its byte offset alongside the segments found so far.
 */
#include "tests/frames/jpeg_segments.h"

namespace frames_test {

namespace {

constexpr std::uint8_t kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA;

std::string at(std::size_t offset) {
  return " at byte " + std::to_string(offset);
}

// Length of the coded data that starts at begin: up to the first 0xFF that is neither a
// stuffed zero nor a restart marker.
bool coded_length(std::span<const std::uint8_t> file, std::size_t begin, std::size_t& length) {
  for (std::size_t i = begin; i + 1 < file.size(); ++i) {
    if (file[i] != 0xFF) continue;
    const std::uint8_t next = file[i + 1];
    // FF 00 is a stuffed byte and FF D0 to FF D7 are restart markers; both belong to the coded
    // data, so the pair is skipped.
    if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
      ++i;
      continue;
    }
    length = i - begin;
    return true;
  }
  return false;
}

}  // namespace

WalkResult walk_segments(std::span<const std::uint8_t> file) {
  WalkResult result;
  if (file.size() < 2 || file[0] != 0xFF || file[1] != kSoi) {
    result.error = "no start-of-image marker at byte 0";
    return result;
  }
  // SOI has no length or body and is recorded at offset 0.
  result.segments.push_back({kSoi, 0, {}, 0});
  std::size_t pos = 2;
  while (true) {
    if (pos + 2 > file.size()) {
      result.error = "file ends without an end-of-image marker" + at(pos);
      return result;
    }
    if (file[pos] != 0xFF) {
      result.error = "expected a marker" + at(pos);
      return result;
    }
    const std::uint8_t marker = file[pos + 1];
    if (marker == kEoi) {
      result.segments.push_back({kEoi, pos, {}, 0});
      // EOI stays in segments even when trailing bytes make the walk an error.
      if (pos + 2 != file.size()) result.error = "bytes follow the end-of-image marker" + at(pos);
      return result;
    }
    // A second SOI, a stuffed zero or a fill byte cannot start a segment here; the offset reported
    // is that of the marker byte.
    if (marker == kSoi || marker == 0x00 || marker == 0xFF) {
      result.error = "unexpected marker byte" + at(pos + 1);
      return result;
    }
    if (pos + 4 > file.size()) {
      result.error = "segment length cut off" + at(pos + 2);
      return result;
    }
    const std::size_t length = file[pos + 2] << 8 | file[pos + 3];
    // The length counts its own two bytes, so a length below 2 is refused with the same message as
    // one that runs past the file.
    if (length < 2 || pos + 2 + length > file.size()) {
      result.error =
          "segment length " + std::to_string(length) + " runs past the file" + at(pos + 2);
      return result;
    }
    // The body leaves out the marker and the length, so a segment of length 4 has a two-byte body.
    Segment segment{marker, pos, file.subspan(pos + 4, length - 2), 0};
    pos += 2 + length;
    if (marker == kSos) {
      if (!coded_length(file, pos, segment.coded_bytes)) {
        result.error = "coded data runs to the end of the file" + at(pos);
        return result;
      }
      pos += segment.coded_bytes;
    }
    result.segments.push_back(segment);
  }
}

}  // namespace frames_test
