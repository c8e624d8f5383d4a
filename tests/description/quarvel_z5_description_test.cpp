// QuarvelZ5's description laid with stand-in pictures of the frames' sizes: every figure of the
// stored layout, walked byte by byte, and what the reader makes of it.
#include "viewer/quarvel_z5_description.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "description_fixtures.h"
#include "gtest/gtest.h"

namespace {

using namespace description_fixtures;
namespace d = runtime::description;
using Bytes = std::vector<std::uint8_t>;
using d::code_byte, d::ImageCode, d::PictureBoxCode, d::WindowCode;

// What one stored record looks like. size runs from the size field through the closing FF, and
// type is the byte laid after the name's zero. For images, n counts the four fixed bytes, m's own
// four bytes and the m JPEG bytes. So n is m + 8 in every row, as in Image24: 59345 + 8 = 59353.
struct StoredRecord {
  const char* name;
  std::uint8_t type;
  std::uint32_t size;
  Bytes codes;
  std::uint32_t n, m;  // 0 where the record holds no picture
  Bytes structure;     // the bytes after the record's FF
};

// The codes are bytes here, not names: this table is what holds the code names to the bytes
// that a window stores.
const StoredRecord kStoredRecords[] = {
    {"QuarvelZ5",
     0x0D,
     203,
     {0x01, 0x19, 0x43, 0x22, 0x23, 0x24, 0x26, 0x27, 0x28, 0x32, 0x35, 0x3E, 0x44},
     0,
     0,
     {1}},
    {"Picture1", 0x00, 53, {0x05, 0x12, 0x1A, 0x43, 0x32}, 0, 0, {1}},
    {"Image24", 0x18, 59386, {0x02, 0x03, 0x08}, 59353, 59345, {3}},
    {"Image23", 0x18, 67291, {0x02, 0x03, 0x08}, 67258, 67250, {3}},
    {"Image22", 0x18, 67787, {0x02, 0x03, 0x08}, 67754, 67746, {3}},
    {"Image21", 0x18, 68008, {0x02, 0x03, 0x08}, 67975, 67967, {3}},
    {"Image20", 0x18, 62385, {0x02, 0x03, 0x08}, 62352, 62344, {3}},
    {"Image19", 0x18, 57009, {0x02, 0x03, 0x08}, 56976, 56968, {3}},
    {"Image18", 0x18, 56555, {0x02, 0x03, 0x08}, 56522, 56514, {3}},
    {"Image17", 0x18, 61266, {0x02, 0x03, 0x08}, 61233, 61225, {3}},
    {"Image16", 0x18, 66637, {0x02, 0x03, 0x08}, 66604, 66596, {3}},
    {"Image15", 0x18, 67112, {0x02, 0x03, 0x08}, 67079, 67071, {3}},
    {"Image14", 0x18, 60823, {0x02, 0x03, 0x08}, 60790, 60782, {3}},
    {"Image12", 0x18, 56784, {0x02, 0x03, 0x08}, 56751, 56743, {3}},
    {"Image11", 0x18, 65405, {0x02, 0x03, 0x08}, 65372, 65364, {3}},
    {"Image13", 0x18, 55385, {0x02, 0x03, 0x08}, 55352, 55344, {3}},
    {"Image10", 0x18, 66948, {0x02, 0x03, 0x07, 0x08, 0x0C}, 66911, 66903, {3}},
    {"Image9", 0x18, 67100, {0x02, 0x03, 0x07, 0x08, 0x0C}, 67064, 67056, {3}},
    {"Image8", 0x18, 62651, {0x02, 0x03, 0x07, 0x08, 0x0C}, 62615, 62607, {3}},
    {"Image7", 0x18, 58852, {0x02, 0x03, 0x07, 0x08, 0x0C}, 58816, 58808, {3}},
    {"Image6", 0x18, 58541, {0x02, 0x03, 0x07, 0x08, 0x0C}, 58505, 58497, {3}},
    {"Image5", 0x18, 62790, {0x02, 0x03, 0x07, 0x08, 0x0C}, 62754, 62746, {3}},
    {"Image4", 0x18, 67038, {0x02, 0x03, 0x07, 0x08, 0x0C}, 67002, 66994, {3}},
    {"Image3", 0x18, 70430, {0x02, 0x03, 0x07, 0x08, 0x0C}, 70394, 70386, {3}},
    {"Image2", 0x18, 64739, {0x02, 0x03, 0x07, 0x08, 0x0C, 0x18}, 64701, 64693, {3}},
    {"Image1", 0x18, 57853, {0x02, 0x03, 0x07, 0x08, 0x0C, 0x18}, 57815, 57807, {2, 2, 4}},
};

class QuarvelZ5Description : public testing::Test {
 protected:
  // Each test builds and writes the description afresh, handing each slot's bytes to frame_files_
  // first.
  QuarvelZ5Description() {
    for (std::size_t slot = 0; slot < files_.size(); ++slot) frame_files_[slot] = files_[slot];
    bytes_ = written(viewer::quarvel_z5_description(frame_files_));
  }

  // Where each record starts, found through the record sizes.
  std::vector<std::size_t> record_offsets() const {
    std::vector<std::size_t> offsets;
    // The first record starts at 93, right after the four-byte total length at 89.
    std::size_t at = 93;
    for (const StoredRecord& stored : kStoredRecords) {
      offsets.push_back(at);
      // The next record starts after this record's size and its structure bytes, whose count comes
      // from the table; for example, Picture1 starts at 93 + 203 + 1 = 297.
      at += u32_at(bytes_, at) + stored.structure.size();
    }
    return offsets;
  }

  const std::array<Bytes, test_support::kFrameCount> files_ = test_support::stand_in_frame_files();
  viewer::QuarvelZ5FrameFiles frame_files_;
  Bytes bytes_;
};

TEST_F(QuarvelZ5Description, HasTheStoredLengths) {
  EXPECT_EQ(bytes_.size(), 1509152u);
  EXPECT_EQ(u32_at(bytes_, 89), 1509063u);  // counts its own four bytes
  // 1509152 - 89 = 1509063, so the length runs from its own first byte to the end of the stream.
  EXPECT_EQ(bytes_.size() - 89, u32_at(bytes_, 89));
  // 25 is one less than the 26 records.
  EXPECT_EQ(bytes_[4], 25);
}

TEST_F(QuarvelZ5Description, LaysEveryRecordAsStored) {
  const std::vector<std::size_t> offsets = record_offsets();
  for (std::size_t id = 0; id < std::size(kStoredRecords); ++id) {
    const StoredRecord& stored = kStoredRecords[id];
    const std::size_t at = offsets[id];
    SCOPED_TRACE(stored.name);
    const std::size_t name_length = std::strlen(stored.name);
    // Each record is laid as a four-byte size, one id byte equal to its position, a two-byte
    // little-endian name length, the name, a zero byte and the type byte. The properties follow,
    // and the size ends on FF.
    EXPECT_EQ(u32_at(bytes_, at), stored.size);
    EXPECT_EQ(bytes_[at + 4], id);
    EXPECT_EQ(bytes_[at + 5] | bytes_[at + 6] << 8, static_cast<int>(name_length));
    EXPECT_EQ(std::string(&bytes_[at + 7], &bytes_[at + 7] + name_length), stored.name);
    EXPECT_EQ(bytes_[at + 7 + name_length], 0);
    EXPECT_EQ(bytes_[at + 8 + name_length], stored.type);
    EXPECT_EQ(bytes_[at + stored.size - 1], 0xFF);
    // The structure bytes sit directly after the FF that the size ends on.
    const Bytes structure(bytes_.begin() + at + stored.size,
                          bytes_.begin() + at + stored.size + stored.structure.size());
    EXPECT_EQ(structure, stored.structure);
    if (stored.n != 0) {
      const std::size_t entry = at + 9 + name_length;  // code 02
      ASSERT_EQ(bytes_[entry], code_byte(ImageCode::kPicture));
      EXPECT_EQ(u32_at(bytes_, entry + 1), stored.n);
      // The four bytes between n and m are the same in every image record.
      EXPECT_EQ(Bytes(&bytes_[entry + 5], &bytes_[entry + 9]), (Bytes{0x6C, 0x74, 0x00, 0x00}));
      EXPECT_EQ(u32_at(bytes_, entry + 9), stored.m);
      // The JPEG runs m bytes from entry + 13, after the code, n, the four fixed bytes and m. It
      // must end on FF D9, with the placement code next.
      const std::size_t jpeg_end = entry + 13 + stored.m;
      EXPECT_EQ(bytes_[jpeg_end - 2], 0xFF);
      EXPECT_EQ(bytes_[jpeg_end - 1], 0xD9);
      EXPECT_EQ(bytes_[jpeg_end], code_byte(ImageCode::kPlacement));  // at once
    }
  }
  // The last record's structure, {2, 2, 4}, is three bytes long and ends the stream exactly.
  EXPECT_EQ(offsets.back() + kStoredRecords[25].size + 3, bytes_.size());
}

TEST_F(QuarvelZ5Description, ReadsBackAsStored) {
  const auto result = d::read(bytes_);
  ASSERT_TRUE(result.has_value());
  const d::Description& read = result.value();
  EXPECT_EQ(read.guid1, viewer::kQuarvelZ5Guid);
  EXPECT_EQ(read.guid2, viewer::kQuarvelZ5InterfaceGuid);
  EXPECT_EQ(read.guid3, d::kWindowClassGuid);
  ASSERT_EQ(read.records.size(), std::size(kStoredRecords));
  for (std::size_t id = 0; id < read.records.size(); ++id) {
    const d::Record& record = read.records[id];
    SCOPED_TRACE(record.name);
    EXPECT_EQ(record.name, kStoredRecords[id].name);
    // The window sits at the top, Picture1 under it, and every image under Picture1. This matches
    // the structure bytes {1}, {1}, then {3} between images and {2, 2, 4} at the end.
    EXPECT_EQ(record.parent, id == 0 ? -1 : id == 1 ? 0 : 1);
    Bytes codes;
    for (const d::Property& property : record.properties) codes.push_back(property.code);
    EXPECT_EQ(codes, kStoredRecords[id].codes);
    if (record.type == runtime::ControlType::kImage) {
      // ImageK carries the frame of slot K - 1, whatever its place in the description.
      const std::size_t slot = std::stoul(record.name.substr(5)) - 1;
      // Property 0 of an image record is code 02, the picture, as the codes table lists first.
      const auto& jpeg = std::get<d::JpegBytes>(record.properties[0].value);
      EXPECT_EQ(jpeg.bytes.size(), test_support::kFrameJpegSizes[slot]);
      EXPECT_TRUE(std::ranges::equal(jpeg.bytes, files_[slot]));
      EXPECT_GE(jpeg.bytes.data(), bytes_.data());  // a view into the stream
      EXPECT_LE(jpeg.bytes.data() + jpeg.bytes.size(), bytes_.data() + bytes_.size());
      // Property 1 is the placement, the full area in every image.
      EXPECT_EQ(record.properties[1].value, d::Value(d::Placement{0, 0, 15360, 11520}));
    }
  }
}

TEST_F(QuarvelZ5Description, StoresTheCaptionWithItsCountAndZeroByte) {
  // The caption is checked by its length, its space count and a few runs, so that the runs of
  // spaces inside it are kept as stored.
  EXPECT_EQ(viewer::kQuarvelZ5Caption.size(), 130u);
  EXPECT_EQ(std::ranges::count(viewer::kQuarvelZ5Caption, ' '), 39);
  for (const char* run :
       {"Quarvel   Z-5", "VazuVuvazo   Zodaduzuz", ")              Use", ".      ESC"}) {
    EXPECT_NE(viewer::kQuarvelZ5Caption.find(run), std::string_view::npos) << run;
  }
  // The offset sums the record start 93, size 4, id 1, name length 2, the 9 bytes of QuarvelZ5,
  // the zero byte and the type byte, which brings it to the window's first property code.
  constexpr std::size_t kCaptionCode = 93 + 4 + 1 + 2 + 9 + 1 + 1;
  EXPECT_EQ(bytes_[kCaptionCode], code_byte(WindowCode::kCaption));
  // 130 is laid as a two-byte little-endian count: 0x82, then 0x00.
  EXPECT_EQ(bytes_[kCaptionCode + 1], 0x82);
  EXPECT_EQ(bytes_[kCaptionCode + 2], 0x00);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(&bytes_[kCaptionCode + 3]), 130),
            viewer::kQuarvelZ5Caption);
  // A zero byte follows the 130 text bytes outside the count, and the next code comes directly
  // after it.
  EXPECT_EQ(bytes_[kCaptionCode + 133], 0x00);
  EXPECT_EQ(bytes_[kCaptionCode + 134], code_byte(WindowCode::kScaleMode));
}

TEST_F(QuarvelZ5Description, LaysPlacementsByControlType) {
  const std::vector<std::size_t> offsets = record_offsets();
  // Placement {0, 0, 15360, 11520} laid little-endian: 32 bits per figure for the window, 16 for
  // the picture box.
  const Bytes placement32 = {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x3C, 0, 0, 0x00, 0x2D, 0, 0};
  const Bytes placement16 = {0, 0, 0, 0, 0x00, 0x3C, 0x00, 0x2D};
  const std::size_t window_placement = offsets[0] + 203 - 1 - 4 - 16;  // before 3E 00, 44 00, FF
  EXPECT_EQ(bytes_[window_placement - 1], code_byte(WindowCode::kPlacement));
  EXPECT_EQ(Bytes(&bytes_[window_placement], &bytes_[window_placement + 16]), placement32);
  // After Picture1's 8-byte name, its zero and its type byte, the first code is the placement, so
  // its value starts one byte after that code.
  const std::size_t box_placement = offsets[1] + 4 + 1 + 2 + 8 + 1 + 1 + 1;
  EXPECT_EQ(bytes_[box_placement - 1], code_byte(PictureBoxCode::kPlacement));
  EXPECT_EQ(Bytes(&bytes_[box_placement], &bytes_[box_placement + 8]), placement16);
}

TEST_F(QuarvelZ5Description, StoresPicture1sUserScaleBitForBit) {
  const std::vector<std::size_t> offsets = record_offsets();
  // The 9 covers code 05 with its eight placement bytes, the 3 covers the next code with its
  // two-byte value, and the 1 is the user-scale code itself.
  const std::size_t scale = offsets[1] + 4 + 1 + 2 + 8 + 1 + 1 + 9 + 3 + 1;  // after 05, 12, 1A
  EXPECT_EQ(bytes_[scale - 1], code_byte(PictureBoxCode::kUserScale));
  const Bytes expected = {0x00, 0x00, 0,    0,    0,    0,    0,    0,    0,
                          0,    0xF9, 0x1F, 0x6E, 0x41, 0x00, 0xC0, 0xEE, 0x41};
  EXPECT_EQ(Bytes(&bytes_[scale], &bytes_[scale + 18]), expected);

  const auto read = d::read(bytes_).value();
  const auto& value = std::get<d::ScaleValue>(read.records[1].properties[2].value);
  // The width read back is exactly 15605753 / 2^20 as a float, not the float nearest the decimal
  // 14.88281, so the stored bits survive reading.
  EXPECT_EQ(value.width, 15605753.0f / 1048576.0f);
  EXPECT_NE(value.width, 14.88281f);
  EXPECT_EQ(value.height, 29.84375f);
}

TEST_F(QuarvelZ5Description, ReadsEachCodeByItsControlType) {
  const auto read = d::read(bytes_).value();
  // Looks a code up by its byte, since one byte names different properties in different control
  // types. A missing code adds a failure and yields an empty Value.
  auto value_of = [&](std::size_t id, d::PropertyCode auto code) {
    for (const d::Property& property : read.records[id].properties) {
      if (property.code == code_byte(code)) return property.value;
    }
    ADD_FAILURE() << "no code " << int{code_byte(code)} << " in record " << id;
    return d::Value{};
  };
  // One byte, 0x32, in both records: a flag in the window's, the alignment in Picture1's.
  EXPECT_EQ(value_of(0, WindowCode::kUnnamedFlag32), d::Value(std::uint8_t{0}));
  EXPECT_EQ(value_of(1, PictureBoxCode::kAlignment), d::Value(std::uint8_t{1}));  // top
  // The same full area is read from the window's 32-bit placement, from Picture1's 16-bit one and
  // from Image24's.
  const d::Value full_area = d::Placement{0, 0, 15360, 11520};
  EXPECT_EQ(value_of(0, WindowCode::kPlacement), full_area);
  EXPECT_EQ(value_of(1, PictureBoxCode::kPlacement), full_area);
  EXPECT_EQ(value_of(2, ImageCode::kPlacement), full_area);
  EXPECT_EQ(value_of(0, WindowCode::kUnnamedNumber), d::Value(std::int32_t{-1}));
  EXPECT_EQ(value_of(0, WindowCode::kUnnamedText), d::Value(std::string("Form1")));
  EXPECT_EQ(value_of(0, WindowCode::kScaleMode), d::Value(std::uint16_t{3}));
}

TEST_F(QuarvelZ5Description, RoundTrips) {
  const auto read = d::read(bytes_);
  ASSERT_TRUE(read.has_value());
  // What is read must equal a freshly built description, and writing it again must give the same
  // bytes.
  EXPECT_EQ(read.value(), viewer::quarvel_z5_description(frame_files_));
  EXPECT_EQ(written(read.value()), bytes_);
}

}  // namespace
