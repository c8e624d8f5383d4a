#include "viewer/quarvel_z5_icon.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/xpm_image.h"

namespace {

// The program's one icon: a 32 x 32 image in two colours and the same at 32 x 32 and
// 16 x 16 in 16 colours, each drawn (not one colour or all transparent).
TEST(QuarvelZ5Icon, HasItsThreeImagesAtTheirSizesAndColours) {
  const runtime::ProgramIcon icon = quarvel_z5_icon();
  ASSERT_EQ(icon.colours.size(), 2u);
  struct Image {
    const char* name;
    runtime::ProgramIcon::Xpm xpm;
    int size;
    std::size_t fewest_colours;
    std::size_t most_colours;
  };
  const Image images[] = {
      {"two-colour", icon.two_colour, 32, 2, 2},
      {"32 x 32 colour", icon.colours[0], 32, 3, 16},
      {"16 x 16 colour", icon.colours[1], 16, 3, 16},
  };
  for (const Image& expected : images) {
    SCOPED_TRACE(expected.name);
    const runtime::Result<runtime::ArgbImage> result = runtime::read_xpm(expected.xpm);
    ASSERT_TRUE(result.has_value()) << result.error().message;
    const runtime::ArgbImage& image = result.value();
    EXPECT_EQ(image.width, expected.size);
    EXPECT_EQ(image.height, expected.size);
    // The transparent surround is not a colour.
    std::set<std::uint32_t> colours;
    std::size_t opaque = 0;
    for (std::uint32_t argb : image.argb) {
      if ((argb >> 24) == 0) continue;
      colours.insert(argb);
      ++opaque;
    }
    EXPECT_GE(colours.size(), expected.fewest_colours);
    EXPECT_LE(colours.size(), expected.most_colours);
    EXPECT_GE(opaque, image.argb.size() / 4) << "too little drawn";
  }
}

}  // namespace
