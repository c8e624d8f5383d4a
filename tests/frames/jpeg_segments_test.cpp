// The marker walker rejects broken framing with a message that says where, and never reads
// past the end of what it is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frames/jpeg_segments.h"

namespace frames_test {
namespace {

// SOI, a COM segment with two bytes, SOS with one byte, coded data with a stuffed zero and a
// restart marker, EOI.
const std::vector<std::uint8_t> kSmallFile = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x04, 'h',
                                              'i',  0xFF, 0xDA, 0x00, 0x03, 0x00, 0x12,
                                              0xFF, 0x00, 0xFF, 0xD0, 0x34, 0xFF, 0xD9};

TEST(JpegSegments, WalksAWellFramedFile) {
  const WalkResult walk = walk_segments(kSmallFile);
  ASSERT_EQ(walk.error, "");
  ASSERT_EQ(walk.segments.size(), 4u);
  EXPECT_EQ(walk.segments[1].marker, 0xFE);
  EXPECT_EQ(std::string(walk.segments[1].body.begin(), walk.segments[1].body.end()), "hi");
  EXPECT_EQ(walk.segments[2].coded_bytes, 6u);
  EXPECT_EQ(walk.segments[3].offset, kSmallFile.size() - 2);
}

TEST(JpegSegments, ReportsBrokenFramingAndWhere) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "no start-of-image marker at byte 0"},
      {"no SOI", {0xFF, 0xD9}, "no start-of-image marker at byte 0"},
      {"SOI only", {0xFF, 0xD8}, "file ends without an end-of-image marker at byte 2"},
      {"not a marker", {0xFF, 0xD8, 0x12, 0x34}, "expected a marker at byte 2"},
      {"length cut off", {0xFF, 0xD8, 0xFF, 0xFE, 0x00}, "segment length cut off at byte 4"},
      {"length too long",
       {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x09, 0xFF, 0xD9},
       "segment length 9 runs past the file at byte 4"},
      {"length too short",
       {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x01, 0xFF, 0xD9},
       "segment length 1 runs past the file at byte 4"},
      {"coded data unended",
       {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0xFF, 0x00},
       "coded data runs to the end of the file at byte 6"},
      {"bytes after EOI",
       {0xFF, 0xD8, 0xFF, 0xD9, 0x00},
       "bytes follow the end-of-image marker at byte 2"},
      {"second SOI", {0xFF, 0xD8, 0xFF, 0xD8, 0xFF, 0xD9}, "unexpected marker byte at byte 3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(walk_segments(c.file).error, c.error) << c.name;
  }
}

}  // namespace
}  // namespace frames_test
