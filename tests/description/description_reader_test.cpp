// The reader against broken descriptions: each rule of the format, broken once, must give an
// error naming it and where; no cut of a description may read as whole.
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

// Where each record starts in the 236-byte small description, as the fixture lays it out; kTailAt
// is where the closing structure bytes begin.
constexpr std::size_t kWindowAt = 93;
constexpr std::size_t kPictureBoxAt = 128;
constexpr std::size_t kImageAAt = 168;
constexpr std::size_t kImageBAt = 201;
constexpr std::size_t kTailAt = 233;  // 02 02 04

// One rule broken: `what` must appear somewhere in the error message, and `offset` is exactly the
// offset the error must carry.
struct Mutation {
  const char* rule;
  std::function<void(Bytes&)> mutate;
  const char* what;  // a part of the message
  std::size_t offset;
};

// Lets gtest print a parameter as its rule name rather than as the bytes of the std::function it
// holds.
void PrintTo(const Mutation& mutation, std::ostream* out) {
  *out << mutation.rule;
}

// Replaces the closing structure bytes, then rewrites the description length at offset 89 to
// match, so the reader passes the header's length check and reaches the structure bytes. Example:
// tail 02 02 02 04 gives 237 bytes and length 148.
void set_tail(Bytes& bytes, std::vector<std::uint8_t> tail) {
  bytes.resize(kTailAt);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  put_u32(bytes, 89, static_cast<std::uint32_t>(bytes.size() - 89));
}

// Each mutation starts from the fresh 236-byte description, whose length field holds 147. Worked
// cases: image A is 32 bytes, so size 33 expects its FF at offset 200, and the error points at the
// real FF at 199; m is 6, so n must be 14 and 15 fails; a length of 148 disagrees with the 147
// bytes that follow.
const Mutation kMutations[] = {
    {"empty input", [](Bytes& b) { b.clear(); }, "lead bytes needs 2 bytes", 0},
    {"lead bytes", [](Bytes& b) { b[1] = 0xCD; }, "lead bytes are not FF CC", 0},
    {"block length", [](Bytes& b) { b[2] = 48; }, "block length 48 is not 49", 2},
    {"control count above the highest id", [](Bytes& b) { b[4] = 4; },
     "control count 4 but 3 controls follow", 4},
    {"control count below the highest id", [](Bytes& b) { b[4] = 2; },
     "control count 2 but 3 controls follow", 4},
    {"header cut in a GUID", [](Bytes& b) { b.resize(50); }, "GUID needs 16 bytes but 13", 37},
    {"a reserved byte set", [](Bytes& b) { b[60] = 1; }, "36 zero bytes is not zero", 60},
    {"description length too long", [](Bytes& b) { put_u32(b, 89, u32_at(b, 89) + 1); },
     "description length 148 disagrees with the 147 bytes", 89},
    {"description length too short", [](Bytes& b) { put_u32(b, 89, u32_at(b, 89) - 1); },
     "description length 146 disagrees", 89},
    {"record size past its FF", [](Bytes& b) { put_u32(b, kImageAAt, 33); },
     "end byte FF comes 1 bytes before the end its size gives", kImageAAt + 31},
    {"record size short of its FF", [](Bytes& b) { put_u32(b, kImageAAt, 31); },
     "property code needs 1 bytes but 0 are left before the record's end (record size 31)",
     kImageAAt + 31},
    {"record size past the description", [](Bytes& b) { put_u32(b, kImageBAt, 1000); },
     "record size 1000 runs past the description's end", kImageBAt},
    {"record size below an empty record", [](Bytes& b) { put_u32(b, kImageBAt, 9); },
     "record size 9 is less than the 10 bytes", kImageBAt},
    {"id out of order", [](Bytes& b) { b[kImageAAt + 4] = 3; }, "control id 3 stands at position 2",
     kImageAAt + 4},
    {"name without its zero byte", [](Bytes& b) { b[kPictureBoxAt + 8] = 'x'; },
     "control name of 1 bytes is not followed by its zero byte", kPictureBoxAt + 8},
    {"text without its zero byte", [](Bytes& b) { b[kWindowAt + 15] = 'x'; },
     "text of 2 bytes is not followed by its zero byte", kWindowAt + 15},
    {"unknown control type", [](Bytes& b) { b[kImageAAt + 9] = 0x01; }, "unknown control type 0x01",
     kImageAAt + 9},
    {"first record not a window", [](Bytes& b) { b[kWindowAt + 9] = 0x00; },
     "first record is not a window's", kWindowAt + 9},
    {"a window below the window", [](Bytes& b) { b[kImageAAt + 9] = 0x0D; },
     "window record (type 0x0D) stands below the window", kImageAAt + 9},
    {"code of another control type",
     [](Bytes& b) { b[kImageAAt + 29] = d::code_byte(d::WindowCode::kPlacement); },
     "unknown property code 0x35 in the record of an image control", kImageAAt + 29},
    {"code FF's place taken", [](Bytes& b) { b[kPictureBoxAt + 38] = 0x99; },
     "unknown property code 0x99 in the record of a picture box", kPictureBoxAt + 38},
    {"n not m + 8", [](Bytes& b) { put_u32(b, kImageAAt + 11, 15); },
     "picture entry length n = 15 is not m + 8 (m = 6)", kImageAAt + 11},
    {"n below the tag and m", [](Bytes& b) { put_u32(b, kImageAAt + 11, 7); },
     "n = 7 is shorter than its tag and m", kImageAAt + 11},
    {"n past the record", [](Bytes& b) { put_u32(b, kImageAAt + 11, 1000); },
     "picture entry needs 1000 bytes but 17 are left before the record's end", kImageAAt + 15},
    {"picture tag", [](Bytes& b) { b[kImageAAt + 16] = 0x75; }, "picture tag is not 6C 74 00 00",
     kImageAAt + 15},
    {"JPEG without FF D8", [](Bytes& b) { b[kImageAAt + 24] = 0xD9; },
     "JPEG file does not run from FF D8 to FF D9", kImageAAt + 23},
    {"JPEG without FF D9", [](Bytes& b) { b[kImageAAt + 28] = 0xD8; },
     "JPEG file does not run from FF D8 to FF D9", kImageAAt + 23},
    {"structure byte outside 01..04", [](Bytes& b) { b[kImageAAt + 32] = 0x05; },
     "structure byte 0x05 is not one of 01 to 04", kImageAAt + 32},
    {"02 at the window's level",
     [](Bytes& b) {
       // The two 02s close the child lists opened by the two 01s; the third 02, at kTailAt + 2,
       // then stands at the window's level.
       set_tail(b, {2, 2, 2, 4});
     },
     "structure byte 02 at the window's level", kTailAt + 2},
    {"03 at the window's level",
     [](Bytes& b) {
       // With both lists closed, a sibling marker 03 has no list to continue.
       set_tail(b, {2, 2, 3});
     },
     "structure byte 03 at the window's level", kTailAt + 2},
    {"04 inside a child list",
     [](Bytes& b) {
       // After one 02 the window's child list is still open, so 04 at kTailAt + 1 comes too early.
       set_tail(b, {2, 4});
     },
     "structure byte 04 inside a child list", kTailAt + 1},
    {"01 after 02",
     [](Bytes& b) {
       // 01 opens a child list, which cannot directly follow a 02 closing one.
       set_tail(b, {2, 1});
     },
     "structure byte 01 follows 02", kTailAt + 1},
    {"bytes after the final 04",
     [](Bytes& b) {
       // A single zero byte after a correct tail, reported where it stands.
       set_tail(b, {2, 2, 4, 0});
     },
     "1 bytes after the final 04", kTailAt + 3},
    {"no final 04",
     [](Bytes& b) {
       // Both lists are closed but the reader runs out of bytes where the 04 belongs.
       set_tail(b, {2, 2});
     },
     "structure byte needs 1 bytes", kTailAt + 2},
};

class BrokenDescription : public testing::TestWithParam<Mutation> {};

TEST_P(BrokenDescription, GivesItsErrorAndOffset) {
  const Bytes jpeg = stand_in_jpeg(6);
  Bytes bytes = written(small_description(jpeg));
  // Guards the fixed offsets above: if the fixture changed size, every mutation would hit the
  // wrong bytes.
  ASSERT_EQ(bytes.size(), 236u);
  GetParam().mutate(bytes);

  const auto result = runtime::description::read(bytes);

  ASSERT_FALSE(result.has_value());
  const runtime::Error& error = result.error();
  // Matched as a substring, so the rest of the wording may change; the offset must match exactly.
  EXPECT_NE(error.message.find(GetParam().what), std::string::npos) << error.message;
  EXPECT_EQ(error.offset, GetParam().offset) << error.message;
}

// Each test is named after its rule text, so a failure names the rule broken.
INSTANTIATE_TEST_SUITE_P(EachRule, BrokenDescription, testing::ValuesIn(kMutations),
                         [](const auto& info) { return test_support::test_name(info.param.rule); });

// A cut description fails at its header's length check; with the length mended to match the
// cut, it must fail inside the records instead. Either way: an error, within the bytes given.
TEST(CutDescription, FailsAtEveryOffset) {
  const Bytes jpeg = stand_in_jpeg(6);
  const Bytes whole = written(small_description(jpeg));
  // Every proper prefix, from no bytes at all to 235 of the 236.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    // Once the cut keeps the whole length field (bytes 89 to 92), the field is set to cut - 89 so
    // the header agrees: a cut at 150 writes 61. Shorter cuts fail inside the header itself.
    if (cut >= 93) put_u32(bytes, 89, static_cast<std::uint32_t>(cut - 89));
    const auto result = runtime::description::read(bytes);
    ASSERT_FALSE(result.has_value()) << "cut at " << cut;
    const runtime::Error& error = result.error();
    ASSERT_TRUE(error.offset.has_value()) << "cut at " << cut << ": " << error.message;
    // The offset must lie within the bytes given; equal to the cut means the reader stopped at
    // their end.
    EXPECT_LE(*error.offset, cut) << "cut at " << cut << ": " << error.message;
  }
}

}  // namespace
