// A marker walker for JPEG files: splits a file into its marker segments and the coded data of
// each scan, checking only that the framing holds together. It does not decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace frames_test {

struct Segment {
  std::uint8_t marker = 0;             // the byte after 0xFF
  std::size_t offset = 0;              // of the 0xFF in the file
  std::span<const std::uint8_t> body;  // after the length field; empty for SOI and EOI
  std::size_t coded_bytes = 0;         // SOS only: coded data up to the next marker
};

struct WalkResult {
  std::vector<Segment> segments;
  std::string error;  // empty when the whole file was walked
};

// Walks from the start-of-image marker to the end-of-image marker, which must be the last
// bytes of the file.
WalkResult walk_segments(std::span<const std::uint8_t> file);

}  // namespace frames_test
