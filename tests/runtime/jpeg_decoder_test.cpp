/*
 * Checks decode_jpeg against JPEG files built in the test. A flat 24 by 16 colour must come back
 * at its stored size, with packed RGB bytes close to the colour it was encoded from. Each broken
 * file in a table must fail with a message that starts with the expected words. The table runs as
 * a value-parameterised suite in which every case prints as its name.
 */
#include "runtime/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runtime/jpeg_test_files.h"
#include "tests/support/test_names.h"

namespace runtime {
namespace {

TEST(JpegDecoder, DecodesToRgbRowsOfTheStoredSize) {
  const Result<RgbImage> result = decode_jpeg(encode_jpeg(24, 16, 200, 40, 90));
  ASSERT_TRUE(result.has_value()) << result.error().message;
  const RgbImage& image = result.value();
  EXPECT_EQ(image.width, 24);
  EXPECT_EQ(image.height, 16);
  // Rows are packed RGB with no padding: 24 * 16 * 3 = 1152 bytes.
  ASSERT_EQ(image.rgb.size(), 24u * 16 * 3);
  // JPEG is lossy, so the first pixel need only come within 3 of each channel it was encoded with.
  EXPECT_NEAR(image.rgb[0], 200, 3);
  EXPECT_NEAR(image.rgb[1], 40, 3);
  EXPECT_NEAR(image.rgb[2], 90, 3);
}

// The frame header's height and width, big-endian, after FF C0, its length and precision.
void set_stored_size(std::vector<std::uint8_t>& file, int width, int height) {
  // Stopping while i + 9 < size keeps file[i + 8] in bounds. Only the first FF C0 pair found is
  // rewritten.
  for (std::size_t i = 0; i + 9 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      file[i + 5] = static_cast<std::uint8_t>(height >> 8);
      file[i + 6] = static_cast<std::uint8_t>(height);
      file[i + 7] = static_cast<std::uint8_t>(width >> 8);
      file[i + 8] = static_cast<std::uint8_t>(width);
      return;
    }
  }
  // FAIL() records a fatal failure and returns from this void function, so bad_files still builds
  // its table with the file unchanged.
  FAIL() << "no frame header";
}

struct BadFile {
  const char* name;
  std::vector<std::uint8_t> file;
  const char* error;
};

std::vector<BadFile> bad_files() {
  const std::vector<std::uint8_t> good = encode_jpeg(64, 64, 10, 20, 30);
  std::vector<std::uint8_t> huge = good;
  // 60000 fits in the two bytes each size has, at most 65535, so the file stays well formed and
  // only the decoder's own range check can refuse it.
  set_stored_size(huge, 60000, 60000);
  return {
      {"Empty", {}, "the JPEG file is empty"},
      {"NotAJpeg", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, "unreadable JPEG header"},
      {"NoFrameHeader", {0xFF, 0xD8, 0xFF, 0xD9}, "the JPEG file has no frame header"},
      {"Truncated", {good.begin(), good.end() - 4}, "undecodable JPEG data"},
      {"TooLarge", huge, "JPEG picture of 60000 x 60000 pixels is out of range"},
  };
}

void PrintTo(const BadFile& bad, std::ostream* out) {
  *out << bad.name;
}

class JpegDecoderErrors : public testing::TestWithParam<BadFile> {};

TEST_P(JpegDecoderErrors, NameWhatIsWrong) {
  const Result<RgbImage> result = decode_jpeg(GetParam().file);
  ASSERT_FALSE(result.has_value()) << "decoded";
  const Error& error = result.error();
  // rfind(prefix, 0) returns 0 only when the message begins with the expected text, so the decoder
  // may add its own details after it.
  EXPECT_EQ(error.message.rfind(GetParam().error, 0), 0u) << error.message;
}

INSTANTIATE_TEST_SUITE_P(JpegDecoder, JpegDecoderErrors, testing::ValuesIn(bad_files()),
                         test_support::ByName());

}  // namespace
}  // namespace runtime
