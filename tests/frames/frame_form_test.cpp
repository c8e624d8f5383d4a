// Every committed frame has exactly the baseline JFIF form the window description carries:
// the segments in order, and each table and header with the expected values.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/frames/annex_k_tables.h"
#include "tests/frames/frame_files.h"
#include "tests/frames/jpeg_segments.h"
#include "tests/support/frame_files.h"

namespace frames_test {
namespace {

enum Marker : std::uint8_t {
  kSoi = 0xD8,
  kApp0 = 0xE0,
  kDqt = 0xDB,
  kSof0 = 0xC0,
  kDht = 0xC4,
  kSos = 0xDA,
  kEoi = 0xD9
};
// The expected order is SOI, APP0, two DQT, SOF0, four DHT, SOS, EOI. The tests reach segments by
// these positions: 1 JFIF, 2 and 3 quantisation, 4 frame header, 5 to 8 Huffman, 9 scan.
constexpr std::array<std::uint8_t, 11> kOrder = {kSoi, kApp0, kDqt, kDqt, kSof0, kDht,
                                                 kDht, kDht,  kDht, kSos, kEoi};

// natural index of each zig-zag position
std::array<int, 64> zigzag_order() {
  std::array<int, 64> order{};
  int k = 0;
  // Walks the 15 anti-diagonals of the 8 by 8 block, upward on even sums and downward on odd ones,
  // keeping only cells inside the block. The order begins 0, 1, 8, 16, 9, 2.
  for (int sum = 0; sum < 15; ++sum) {
    for (int step = 0; step <= sum; ++step) {
      const int row = sum % 2 == 0 ? sum - step : step;
      const int col = sum - row;
      if (row < 8 && col < 8) order[k++] = row * 8 + col;
    }
  }
  return order;
}

// The quality-75 table: each Annex K entry v becomes (v * 50 + 50) / 100, listed in zig-zag
// order as a DQT segment stores it.
std::vector<std::uint8_t> scaled_zigzag(const std::array<int, 64>& natural) {
  std::vector<std::uint8_t> out;
  for (const int index : zigzag_order()) {
    // Integer division rounds halves up; for example, v = 16 gives (800 + 50) / 100 = 8.
    out.push_back(static_cast<std::uint8_t>((natural[index] * 50 + 50) / 100));
  }
  return out;
}

// Copies the span so that bodies compare as vectors in EXPECT_EQ.
std::vector<std::uint8_t> bytes_of(std::span<const std::uint8_t> s) {
  return {s.begin(), s.end()};
}

class FrameForm : public ::testing::TestWithParam<int> {
 protected:
  // Any assertion here ends the test before its body runs. The bodies index segments by their
  // kOrder positions, and matching the markers first keeps those indexes inside the walk.
  void SetUp() override {
    file_ = test_support::read_file(frame_path(GetParam()));
    ASSERT_FALSE(file_.empty()) << "cannot read " << frame_path(GetParam());
    walk_ = walk_segments(file_);
    ASSERT_EQ(walk_.error, "");
    std::vector<std::uint8_t> markers;
    for (const Segment& s : walk_.segments) markers.push_back(s.marker);
    ASSERT_EQ(markers, std::vector<std::uint8_t>(kOrder.begin(), kOrder.end()));
  }
  std::vector<std::uint8_t> body(int index) const { return bytes_of(walk_.segments[index].body); }

  std::vector<std::uint8_t> file_;
  WalkResult walk_;
};

TEST_P(FrameForm, EndsWithEndOfImageAfterCodedData) {
  // Segment 9 is SOS, which must be followed by coded data; EOI must be the file's last two bytes.
  EXPECT_GT(walk_.segments[9].coded_bytes, 0u);
  EXPECT_EQ(walk_.segments.back().offset + 2, file_.size());
}

TEST_P(FrameForm, JfifIsVersion101At96DotsPerInchWithoutThumbnail) {
  // The identifier with its zero byte, version 1.01, density unit 1 (dots per inch), 96 by 96, and
  // zero thumbnail width and height.
  const std::vector<std::uint8_t> expected = {'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 96, 0, 96, 0, 0};
  EXPECT_EQ(body(1), expected);
}

TEST_P(FrameForm, QuantisationTablesAreAnnexKAtQuality75) {
  struct Case {
    int segment;
    std::uint8_t precision_and_id;
    const std::array<int, 64>& natural;
  };
  for (const Case& c :
       {Case{2, 0x00, kLuminanceQuantisation}, Case{3, 0x01, kChrominanceQuantisation}}) {
    SCOPED_TRACE(c.segment);
    const std::vector<std::uint8_t> dqt = body(c.segment);
    // One precision-and-id byte plus 64 one-byte entries, so the tables have 8-bit precision.
    ASSERT_EQ(dqt.size(), 65u);
    EXPECT_EQ(dqt[0], c.precision_and_id);
    EXPECT_EQ(std::vector<std::uint8_t>(dqt.begin() + 1, dqt.end()), scaled_zigzag(c.natural));
  }
}

TEST_P(FrameForm, FrameHeaderIsBaseline1024By768With420Sampling) {
  // Precision 8, then height and width big-endian, then three components. Component 1 is sampled 2
  // by 2 with table 0; components 2 and 3 are sampled 1 by 1 with table 1.
  const std::vector<std::uint8_t> expected = {
      8, 768 >> 8, 768 & 0xFF, 1024 >> 8, 1024 & 0xFF, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
  EXPECT_EQ(body(4), expected);
}

TEST_P(FrameForm, HuffmanTablesAreTheTypicalOnesInOrder) {
  struct Case {
    int segment;
    std::uint8_t class_and_id;
    const HuffmanTable& table;
  };
  for (const Case& c : {Case{5, 0x00, kLuminanceDc}, Case{6, 0x10, kLuminanceAc},
                        Case{7, 0x01, kChrominanceDc}, Case{8, 0x11, kChrominanceAc}}) {
    SCOPED_TRACE(c.segment);
    // A DHT body is the class-and-id byte, whose high nibble is 0 for DC and 1 for AC, then the
    // counts, then the symbols.
    std::vector<std::uint8_t> expected = {c.class_and_id};
    expected.insert(expected.end(), c.table.counts.begin(), c.table.counts.end());
    expected.insert(expected.end(), c.table.symbols.begin(), c.table.symbols.end());
    EXPECT_EQ(body(c.segment), expected);
  }
}

TEST_P(FrameForm, ScanCoversAllComponentsAndCoefficients) {
  // Three components with their DC and AC table selectors, then the spectral range 0 to 63 and no
  // successive approximation.
  const std::vector<std::uint8_t> expected = {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
  EXPECT_EQ(body(9), expected);
}

TEST_P(FrameForm, DecodesTo1024By768) {
  const Decoded decoded = decode_jpeg(file_);
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.width, 1024);
  EXPECT_EQ(decoded.height, 768);
}

INSTANTIATE_TEST_SUITE_P(Slots, FrameForm, ::testing::Range(0, kSlotCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Each test name carries its slot, from Slot0 to Slot23.
                           return "Slot" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace frames_test
