// The writer: the structure bytes it derives from parent ids, what it refuses to lay, and
// that what it lays reads back as the same tree.
#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "description_fixtures.h"
#include "gtest/gtest.h"
#include "runtime/description.h"
#include "tests/support/test_names.h"

namespace {

using namespace description_fixtures;
namespace d = runtime::description;
using Bytes = std::vector<std::uint8_t>;

// A window with picture boxes under the given parents; records are empty but for the name.
d::Description tree(const std::vector<int>& parents) {
  // control_count counts the records after the window, so a tree of n records stores n - 1.
  d::Description description;
  description.control_count = static_cast<std::uint8_t>(parents.size() - 1);
  for (std::size_t id = 0; id < parents.size(); ++id) {
    d::Record& record = description.records.emplace_back();
    record.id = static_cast<std::uint8_t>(id);
    record.name = {'C', static_cast<char>('0' + id)};  // the shapes hold under ten records
    // Only record 0 is a window and every other record is a picture box, so the parent ids are all
    // that varies between shapes.
    record.type = id == 0 ? runtime::ControlType::kWindow : runtime::ControlType::kPictureBox;
    // Parents are record ids, with -1 for the window; the writer derives the structure bytes from
    // these alone.
    record.parent = parents[id];
  }
  return description;
}

// The structure bytes after each record, in order, found through the record sizes.
Bytes structure_bytes(const Bytes& bytes) {
  Bytes structure;
  // Records start at offset 93, right after the four-byte total length at 89. Each record's
  // leading four-byte size runs up to and including its FF, so adding the size lands on that
  // record's structure bytes.
  std::size_t at = 93;
  for (;;) {
    at += u32_at(bytes, at);
    while (bytes[at] == 0x02) structure.push_back(bytes[at++]);
    // After each record come any number of 0x02 bytes and then one other byte, which is 1, 3 or 4
    // in the shapes below.
    structure.push_back(bytes[at++]);
    // The walk stops at the first 4, so nothing past the last record's structure is read.
    if (structure.back() == 0x04) return structure;
  }
}

// One tree: its parent ids and the structure bytes expected after its records. The table reads as
// 1 before a first child, 3 before a sibling, one 2 for each level closed, and 4 at the end. For
// back up one level, {-1, 0, 1, 0}: C0 gives 1 and C1 gives 1. C2 closes one level and moves to
// C1's sibling, giving 2, 3. C3 closes to the top, giving 2, 4.
struct Shape {
  const char* name;
  std::vector<int> parents;
  Bytes structure;
};

// gtest calls this overload to print a Shape parameter, so failures name the shape instead of
// dumping its vectors.
void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.name;
}

const Shape kShapes[] = {
    {"window alone", {-1}, {4}},
    {"one child", {-1, 0}, {1, 2, 4}},
    {"siblings", {-1, 0, 0, 0}, {1, 3, 3, 2, 4}},
    {"a chain", {-1, 0, 1, 2}, {1, 1, 1, 2, 2, 2, 4}},
    {"back up one level", {-1, 0, 1, 0}, {1, 1, 2, 3, 2, 4}},
    {"back up two levels", {-1, 0, 1, 2, 0}, {1, 1, 1, 2, 2, 3, 2, 4}},
    {"the stored window's shape", {-1, 0, 1, 1, 1}, {1, 1, 3, 3, 2, 2, 4}},
};

class TreeShape : public testing::TestWithParam<Shape> {};

TEST_P(TreeShape, LaysStructureBytesAndReadsBackTheParents) {
  const d::Description description = tree(GetParam().parents);
  const Bytes bytes = written(description);
  // Stops the test before structure_bytes indexes into an empty stream.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(structure_bytes(bytes), GetParam().structure);

  const auto read = d::read(bytes);
  // On failure the reader's message is printed with its offset, or with 0 when the error carries
  // none.
  ASSERT_TRUE(read.has_value()) << read.error().message << " at "
                                << read.error().offset.value_or(0);
  // The read-back must be equal with its parents included, so the structure bytes must carry the
  // whole tree.
  EXPECT_EQ(read.value(), description);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TreeShape, testing::ValuesIn(kShapes), test_support::ByName());

TEST(Writer, RoundTripsEveryKindOfValue) {
  const Bytes jpeg = stand_in_jpeg(6);
  d::Description description = small_description(jpeg);
  // These values sit at the ends of their ranges: a 16-bit word with its high bit set, a negative
  // 32-bit number, an empty text and a placement spanning the full signed 16-bit range.
  description.records[0].properties.push_back({d::WindowCode::kScaleMode, std::uint16_t{0xBEEF}});
  description.records[0].properties.push_back(
      {d::WindowCode::kUnnamedNumber, std::int32_t{-123456}});
  description.records[0].properties.push_back({d::WindowCode::kUnnamedText, std::string()});
  description.records[1].properties.push_back(
      {d::PictureBoxCode::kPlacement, d::Placement{-32768, 32767, -1, 0}});
  const Bytes bytes = written(description);

  const auto read = d::read(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read.value(), description);
  // Writing what was read must reproduce the same bytes, so reading keeps everything that writing
  // lays.
  EXPECT_EQ(written(read.value()), bytes);
}

// One change to the valid small description, and a piece of the error message the writer must give
// for it.
struct Refusal {
  const char* name;
  std::function<void(d::Description&)> change;
  const char* what;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

// This is 65536 bytes, one more than a two-byte length can count, for both the text and the name
// limits.
const std::string kLongText(65536, 'x');

// Each change breaks one rule; the names P, A and B in the messages are those of records 1, 2 and
// 3.
const Refusal kRefusals[] = {
    {"no records", [](d::Description& t) { t.records.clear(); }, "no window record"},
    {"control count", [](d::Description& t) { t.control_count = 4; }, "control count 4 but 3"},
    {"id not its position", [](d::Description& t) { t.records[2].id = 5; },
     "control id 5 stands at position 2"},
    {"first record not a window",
     [](d::Description& t) { t.records[0].type = runtime::ControlType::kPictureBox; },
     "first record is not a window's"},
    {"window with a parent", [](d::Description& t) { t.records[0].parent = 2; },
     "first record is not a window's at the top level"},
    {"window below the window",
     [](d::Description& t) { t.records[3].type = runtime::ControlType::kWindow; },
     "window record B stands below the window"},
    {"unknown control type",
     [](d::Description& t) { t.records[2].type = static_cast<runtime::ControlType>(7); },
     "unknown control type of A"},
    {"parent after the record", [](d::Description& t) { t.records[2].parent = 3; },
     "A's parent is not an earlier record"},
    {"second record at the top", [](d::Description& t) { t.records[1].parent = -1; },
     "P's parent is not an earlier record"},
    {"parent off the depth-first walk",
     [](d::Description& t) {
       // Record 2 goes under the window and record 3 under record 1. The record before B is A,
       // whose only ancestor is the window. Record 1 is neither of those, so the order cannot be a
       // depth-first walk.
       t.records[2].parent = 0;
       t.records[3].parent = 1;
     },
     "B's parent is neither the record before it nor one of that record's ancestors"},
    {"code of another control type",
     [](d::Description& t) {
       // Placement is a valid code, but a window's; the writer must not accept it in an image
       // record.
       t.records[2].properties[1].code = d::code_byte(d::WindowCode::kPlacement);
     },
     "unknown property code 0x35 in the record of an image control"},
    {"value of the wrong kind",
     [](d::Description& t) { t.records[2].properties[1].value = std::uint16_t{0}; },
     "property 0x08 of A holds a value of the wrong kind"},
    {"16-bit placement overflow",
     [](d::Description& t) {
       // 32768 is one past the largest signed 16-bit value.
       t.records[1].properties[0].value = d::Placement{0, 0, 32768, 0};
     },
     "placement value 32768 does not fit in 16 bits"},
    {"text too long", [](d::Description& t) { t.records[0].properties[0].value = kLongText; },
     "text is longer than 65535 bytes"},
    {"name too long", [](d::Description& t) { t.records[1].name = kLongText; },
     "control name is longer than 65535 bytes"},
    {"picture not a JPEG file",
     [](d::Description& t) {
       // The bytes start like a JPEG file but lack the closing FF D9. static keeps them alive
       // after the lambda returns, while the description still refers to them.
       static const Bytes not_jpeg = {0xFF, 0xD8, 0xFF};
       t.records[3].properties[0].value = d::JpegBytes{not_jpeg};
     },
     "JPEG file does not run from FF D8 to FF D9"},
};

class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, GivesItsError) {
  // jpeg stays in scope for the whole test because the description's picture value refers to its
  // bytes.
  const Bytes jpeg = stand_in_jpeg(6);
  d::Description description = small_description(jpeg);
  // The change is applied to a fresh description in each instance.
  GetParam().change(description);
  // write is called directly here, not through written, so that its error can be inspected.
  const auto result = d::write(description);
  ASSERT_FALSE(result.has_value());
  // Only a substring must match, so a message may carry more text around it.
  EXPECT_NE(result.error().message.find(GetParam().what), std::string::npos)
      << result.error().message;
}

INSTANTIATE_TEST_SUITE_P(Trees, Refused, testing::ValuesIn(kRefusals), test_support::ByName());

}  // namespace
