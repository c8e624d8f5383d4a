/*
 * Checks frame_faults, which judges one JPEG file against the frame rules and returns one message
 * per fault, each starting with the file name and a colon. Good frames come from two encoders:
 * encode_jpeg for the plain case, and encode_with_libjpeg for progressive, arithmetic-coded and
 * header-less forms. Those forms are also decoded, to confirm that a file the checker passes gives
 * a picture of the right size and colour. bad_frames pairs each spoiled file with the message
 * starts expected, in order, and both parameterised suites name their cases through PrintTo and
 * test_support::ByName.
 */
#include "tools/pack/frame_check.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "runtime/jpeg_decoder.h"
#include "tests/pack/libjpeg_test_files.h"
#include "tests/runtime/jpeg_test_files.h"
#include "tests/support/test_names.h"

namespace pack {
namespace {

using runtime::encode_grey_jpeg;
using runtime::encode_jpeg;

// A flat frame of the required size, and the base that the cut, noisy and trailing-byte cases
// spoil.
std::vector<std::uint8_t> good_frame() {
  return encode_jpeg(kFrameWidth, kFrameHeight, 30, 60, 90);
}

// The coded data after the scan header overwritten with noise; the markers around it stay.
std::vector<std::uint8_t> noisy_frame() {
  // Finds the scan header FF DA, starting past the FF D8 start marker. Its two-byte length counts
  // itself, so coded data begins at i + 2 + length; a marker at 600 with length 12 puts data at
  // 614.
  std::vector<std::uint8_t> file = good_frame();
  std::size_t data = 0;
  for (std::size_t i = 2; i + 3 < file.size() && data == 0; ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xDA) data = i + 2 + (file[i + 2] << 8 | file[i + 3]);
  }
  // A fixed seed makes the noise, and so the test's outcome, the same on every run.
  std::mt19937 noise(5);
  // Stops two bytes short of the end, so the closing FF D9 marker is left as it was.
  for (std::size_t i = data; i + 2 < file.size(); ++i) file[i] = static_cast<std::uint8_t>(noise());
  return file;
}

TEST(FrameCheck, PassesAFrameFromAnotherEncoder) {
  // TurboJPEG's own tables and 4:4:4 sampling, unlike the committed frames.
  EXPECT_EQ(frame_faults("frame-05.jpg", good_frame()), std::vector<std::string>{});
}

// One accepted JPEG form; name labels the test case and form sets how libjpeg writes it.
struct GoodFrame {
  const char* name;
  JpegForm form;
};

// Other forms of JPEG, each a 1024 x 768 colour frame.
const GoodFrame kGoodFrames[] = {
    {"Progressive", {.progressive = true}},
    {"ArithmeticCoded", {.arithmetic = true}},
    {"ProgressiveAndArithmeticCoded", {.progressive = true, .arithmetic = true}},
    {"WithoutAJfifHeader", {.jfif_header = false}},
};

// Lets gtest print the case by its name instead of by its fields.
void PrintTo(const GoodFrame& good, std::ostream* out) {
  *out << good.name;
}

class FrameCheckPasses : public testing::TestWithParam<GoodFrame> {};

// Beyond passing the check, the frame must decode to the full size and keep its colour.
TEST_P(FrameCheckPasses, AFrameStartUpShows) {
  constexpr std::array<std::uint8_t, 3> kColour = {30, 60, 90};
  const std::vector<std::uint8_t> file = encode_with_libjpeg(
      kFrameWidth, kFrameHeight, {kColour.begin(), kColour.end()}, GetParam().form);

  EXPECT_EQ(frame_faults("frame-05.jpg", file), std::vector<std::string>{});
  const runtime::Result<runtime::RgbImage> decoded = runtime::decode_jpeg(file);
  ASSERT_TRUE(decoded.has_value()) << decoded.error().message;
  const runtime::RgbImage& image = decoded.value();
  EXPECT_EQ(image.width, kFrameWidth);
  EXPECT_EQ(image.height, kFrameHeight);
  // ASSERT rather than EXPECT, since the loop below indexes rgb and would read past a short
  // buffer.
  ASSERT_EQ(image.rgb.size(), std::size_t{kFrameWidth} * kFrameHeight * 3);
  // The first pixel and the last, in the colour it was made in.
  for (const std::size_t pixel : {std::size_t{0}, image.rgb.size() / 3 - 1}) {
    // Checks pixel 0 and the last pixel, 1024 × 768 − 1 = 786431, allowing 3 levels per channel
    // for JPEG's lossy rounding.
    for (std::size_t channel = 0; channel < 3; ++channel) {
      EXPECT_NEAR(image.rgb[pixel * 3 + channel], kColour[channel], 3)
          << "pixel " << pixel << ", channel " << channel;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FrameCheck, FrameCheckPasses, testing::ValuesIn(kGoodFrames),
                         test_support::ByName());

// A spoiled file and the start of each fault message expected, in the order frame_faults gives
// them.
struct BadFrame {
  const char* name;
  std::vector<std::uint8_t> file;
  std::vector<std::string> faults;  // each message's start after "frame-05.jpg: "
};

// The four values are cyan, magenta, yellow and black; colours chooses whether libjpeg stores them
// as CMYK or YCCK.
std::vector<std::uint8_t> cmyk_frame(int width, int height, StoredColours colours) {
  return encode_with_libjpeg(width, height, {20, 40, 60, 0}, {.colours = colours});
}

// A function rather than a constant table, because the cases need files encoded at run time.
std::vector<BadFrame> bad_frames() {
  const std::vector<std::uint8_t> good = good_frame();
  std::vector<std::uint8_t> trailing = good;
  // Two zero bytes after the FF D9 end marker; the rest of the file stays valid.
  trailing.insert(trailing.end(), {0x00, 0x00});
  return {
      {"Empty", {}, {"the JPEG file is empty"}},
      {"NotAJpeg", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, {"unreadable JPEG header"}},
      {"Cut", {good.begin(), good.begin() + good.size() / 2}, {"undecodable JPEG data"}},
      {"NoiseBetweenTheMarkers", noisy_frame(), {"undecodable JPEG data"}},
      {"WrongSize",
       encode_jpeg(800, 600, 30, 60, 90),
       {"800 x 600 pixels; a frame must be 1024 x 768"}},
      {"WrongHeightOnly",
       encode_jpeg(1024, 600, 30, 60, 90),
       {"1024 x 600 pixels; a frame must be 1024 x 768"}},
      {"WrongWidthOnly",
       encode_jpeg(800, 768, 30, 60, 90),
       {"800 x 768 pixels; a frame must be 1024 x 768"}},
      {"Greyscale",
       encode_grey_jpeg(kFrameWidth, kFrameHeight, 128),
       {"1 component (greyscale); a frame must have 3"}},
      {"WrongSizeAndGreyscale",
       encode_grey_jpeg(800, 600, 128),
       {"800 x 600 pixels; a frame must be 1024 x 768",
        "1 component (greyscale); a frame must have 3"}},
      {"Cmyk",
       cmyk_frame(kFrameWidth, kFrameHeight, StoredColours::kCmyk),
       {"4 components (CMYK); a frame must have 3"}},
      {"Ycck",
       cmyk_frame(kFrameWidth, kFrameHeight, StoredColours::kYcck),
       {"4 components (YCCK); a frame must have 3"}},
      {"WrongSizeAndCmyk",
       cmyk_frame(800, 600, StoredColours::kCmyk),
       {"800 x 600 pixels; a frame must be 1024 x 768",
        "4 components (CMYK); a frame must have 3"}},
      {"BytesAfterTheEndMarker",
       trailing,
       {"bytes follow the end marker FF D9; a frame must end with it"}},
  };
}

void PrintTo(const BadFrame& bad, std::ostream* out) {
  *out << bad.name;
}

class FrameCheckFaults : public testing::TestWithParam<BadFrame> {};

TEST_P(FrameCheckFaults, NameTheFileAndWhatIsWrong) {
  // The count is asserted first so that the indexing into the expected faults below stays in
  // range.
  const std::vector<std::string> faults = frame_faults("frame-05.jpg", GetParam().file);
  ASSERT_EQ(faults.size(), GetParam().faults.size()) << testing::PrintToString(faults);
  for (std::size_t i = 0; i < faults.size(); ++i) {
    // rfind with position 0 is true only when the message begins with the prefix, so the checker
    // may add detail after it.
    EXPECT_EQ(faults[i].rfind("frame-05.jpg: " + GetParam().faults[i], 0), 0u) << faults[i];
  }
}

INSTANTIATE_TEST_SUITE_P(FrameCheck, FrameCheckFaults, testing::ValuesIn(bad_frames()),
                         test_support::ByName());

}  // namespace
}  // namespace pack
