// The renderer draws the engine into both halves of a small frame, and the result does not
// depend on how many threads render it.
#include <gtest/gtest.h>

#include "tools/render/frame.h"
#include "tools/render/jpeg_writer.h"

namespace render {
namespace {

FrameSettings small_frame(int threads) {
  FrameSettings settings;
  settings.render.width_px = 128;
  settings.render.height_px = 96;
  settings.render.samples_per_pixel = 2;
  settings.render.threads = threads;
  return settings;
}

// Share of pixels in the half [x0, x0 + width) brighter than the black ground.
double lit_share(const Image& image, int x0, int width) {
  int lit = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = x0; x < x0 + width; ++x) {
      const std::uint8_t* p = image.pixel(x, y);
      if (p[0] + p[1] + p[2] > 30) ++lit;
    }
  }
  return static_cast<double>(lit) / (width * image.height);
}

TEST(RenderSmoke, BothHalvesShowTheModelOnBlack) {
  const Image image = render_frame(small_frame(0), 3);
  for (const int x0 : {0, 64}) {
    const double share = lit_share(image, x0, 64);
    EXPECT_GT(share, 0.15) << "half at x " << x0;
    EXPECT_LT(share, 0.8) << "half at x " << x0;
  }
  const std::uint8_t* corner = image.pixel(0, 0);
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
}

TEST(RenderSmoke, ThreadCountDoesNotChangeTheBytes) {
  const JpegResult one = encode_jpeg(render_frame(small_frame(1), 5));
  const JpegResult three = encode_jpeg(render_frame(small_frame(3), 5));
  ASSERT_EQ(one.error, "");
  EXPECT_EQ(one.bytes, three.bytes);
}

}  // namespace
}  // namespace render
