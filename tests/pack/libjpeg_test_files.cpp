/*
 * Builds flat test JPEGs through render::compress_jpeg. It hands that function a single repeated
 * row and a settings callback, which applies the chosen JpegForm to libjpeg's compressor.
 */
#include "tests/pack/libjpeg_test_files.h"

#include <stdexcept>

#include "tools/render/jpeg_writer.h"

namespace pack {
namespace {

// kYCbCr breaks out of the switch to the shared default return.
J_COLOR_SPACE stored_space(StoredColours colours) {
  switch (colours) {
    case StoredColours::kCmyk:
      return JCS_CMYK;
    case StoredColours::kYcck:
      return JCS_YCCK;
    case StoredColours::kYCbCr:
      break;
  }
  return JCS_YCbCr;
}

}  // namespace

std::vector<std::uint8_t> encode_with_libjpeg(int width, int height,
                                              const std::vector<std::uint8_t>& pixel,
                                              const JpegForm& form) {
  // CMYK and YCCK storage both take CMYK input, so the pixel must have 4 values; otherwise 3. Any
  // other size throws invalid_argument.
  const bool cmyk_input = form.colours != StoredColours::kYCbCr;
  if (pixel.size() != (cmyk_input ? 4u : 3u)) throw std::invalid_argument("pixel size");
  std::vector<std::uint8_t> row;
  // One row serves every line: the row callback ignores its index and returns the same buffer.
  for (int x = 0; x < width; ++x) row.insert(row.end(), pixel.begin(), pixel.end());

  const render::JpegResult result = render::compress_jpeg({
      .width = width,
      .height = height,
      .components = static_cast<int>(pixel.size()),
      .input = cmyk_input ? JCS_CMYK : JCS_RGB,
      .settings =
          [&form](jpeg_compress_struct& info) {
            // The colour space is set first because jpeg_simple_progression builds its scan script
            // from the components that space gives.
            jpeg_set_colorspace(&info, stored_space(form.colours));
            if (form.progressive) jpeg_simple_progression(&info);
            info.arith_code = form.arithmetic ? TRUE : FALSE;
            info.write_JFIF_header = form.jfif_header ? TRUE : FALSE;
          },
      .row = [&row](int) { return row.data(); },
  });
  if (!result.error.empty()) throw std::runtime_error(result.error);
  return result.bytes;
}

}  // namespace pack
