/*
 * Tests read_xpm on lists of C strings laid out as XPM data: a sizes string, then colour strings,
 * then pixel rows. Good inputs check the ARGB output, with None read as fully transparent and each
 * hex colour read as opaque. A table of broken lists checks each error's message text and the
 * index of the string it blames.
 */
#include "runtime/xpm_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_names.h"

namespace runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

Result<ArgbImage> read(const std::vector<const char*>& lines) {
  return read_xpm(lines);
}

TEST(ReadXpm, GivesEachPixelItsColourAndNoneAsTransparent) {
  const auto result =
      read({"3 2 3 1", "  c None", "r c #FF8000", "b c #0000107fFFFF", "r b", "bbr"});
  ASSERT_TRUE(result.has_value()) << result.error().message;
  const ArgbImage& image = result.value();
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_THAT(image.argb, ElementsAre(0xFFFF8000, 0x00000000, 0xFF0010FF,  //
                                      0xFF0010FF, 0xFF0010FF, 0xFFFF8000));
}

TEST(ReadXpm, TakesTwoCharactersAPixel) {
  // With two characters a pixel, "abaa" is the pixels ab then aa, that is white then black.
  const auto result = read({"2 1 2 2", "aa c #000000", "ab c #FFFFFF", "abaa"});
  ASSERT_TRUE(result.has_value()) << result.error().message;
  EXPECT_THAT(result.value().argb, ElementsAre(0xFFFFFFFF, 0xFF000000));
}

struct BadXpm {
  const char* name;
  std::vector<const char*> lines;
  const char* what;
  std::size_t line;
};

void PrintTo(const BadXpm& bad, std::ostream* out) {
  *out << bad.name;
}

// The last field is the index of the blamed string, with 0 for the sizes string. RowMissing blames
// 3, the first absent row after strings 0 to 2, and the nullptr entries must be reported rather
// than dereferenced.
const BadXpm kBadXpms[] = {
    {"NoStrings", {}, "no sizes", 0},
    {"NullSizes", {nullptr}, "no sizes", 0},
    {"SizesNotNumbers", {"2 1 x 1"}, "sizes string", 0},
    {"ZeroWidth", {"0 1 1 1", "a c #000000", ""}, "size out of", 0},
    {"TooWide", {"257 1 1 1"}, "size out of", 0},
    {"NoColours", {"1 1 0 1", "a"}, "no colours", 0},
    {"FiveCharsAPixel", {"1 1 1 5", "aaaaa c #000000", "aaaaa"}, "characters a pixel", 0},
    {"Extensions", {"1 1 1 1 XPMEXT", "a c #000000", "a"}, "extensions", 0},
    {"RowMissing", {"2 2 1 1", "a c #000000", "aa"}, "fewer strings", 3},
    {"NullColour", {"2 1 1 1", nullptr, "aa"}, "missing string", 1},
    {"ColourOnlyAKey", {"2 1 1 2", "a", "aaaa"}, "colour without a value", 1},
    {"RowShort", {"2 2 1 1", "a c #000000", "aa", "a"}, "row not as wide", 3},
    {"RowSplitsAPixel", {"2 1 1 2", "aa c #000000", "aaa"}, "row not as wide", 2},
    {"FiveHexDigits", {"1 1 1 1", "a c #00000", "a"}, "\"#00000\" is not", 1},
    {"NamedColour", {"1 1 2 1", "a c #000000", "b c red", "a"}, "\"red\" is not", 2},
    {"NotHex", {"1 1 1 1", "a c #00g000", "a"}, "is not", 1},
    {"UnknownPixel", {"2 1 1 1", "a c #000000", "ab"}, "pixel \"b\" has no colour", 2},
    {"UnknownPixelPair", {"1 2 1 2", "ab c #000000", "ab", "ba"}, "pixel \"ba\" has no colour", 3},
};

// Each break names what is wrong and the string where; none reads past a string or the list.
class ReadXpmErrors : public testing::TestWithParam<BadXpm> {};

TEST_P(ReadXpmErrors, NameWhatIsWrongAndWhere) {
  const auto result = read(GetParam().lines);
  ASSERT_FALSE(result.has_value()) << "read";
  EXPECT_THAT(result.error().message, HasSubstr(GetParam().what));
  // For these errors, offset carries the index of the string that is blamed.
  EXPECT_EQ(result.error().offset, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(ReadXpm, ReadXpmErrors, testing::ValuesIn(kBadXpms),
                         test_support::ByName());

}  // namespace
}  // namespace runtime
