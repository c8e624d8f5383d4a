/*
 * Builds an uncompressed buffer by repeating one pixel, then compresses it with TurboJPEG at
 * quality 95. The RGB and grey helpers choose the pixel format and subsampling. Each call opens
 * and destroys its own compressor handle and returns its own copy of the compressed bytes,
 * throwing when compression fails.
 */
#pragma once
// Small JPEG files made in the test, in one flat colour or grey.
#include <turbojpeg.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace runtime {

// `pixel` is one pixel in `format`, repeated over the picture.
inline std::vector<std::uint8_t> encode_flat_jpeg(int width, int height, TJPF format,
                                                  std::vector<std::uint8_t> pixel,
                                                  TJSAMP subsampling) {
  std::vector<std::uint8_t> pixels;
  // The buffer holds width * height copies of the pixel, so the row pitch passed below is width
  // times the pixel's byte count, e.g. 16 * 3 = 48 for RGB.
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), pixel.begin(), pixel.end());
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int result =
      tjCompress2(handle, pixels.data(), width, width * static_cast<int>(pixel.size()), height,
                  format, &jpeg, &size, subsampling, 95, 0);
  // The bytes are copied and the TurboJPEG buffer and handle released before the result is
  // checked, so nothing leaks when encoding fails and the exception is thrown.
  std::vector<std::uint8_t> file(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  if (result != 0) throw std::runtime_error("cannot encode a test JPEG");
  return file;
}

inline std::vector<std::uint8_t> encode_jpeg(int width, int height, std::uint8_t red,
                                             std::uint8_t green, std::uint8_t blue) {
  return encode_flat_jpeg(width, height, TJPF_RGB, {red, green, blue}, TJSAMP_444);
}

inline std::vector<std::uint8_t> encode_grey_jpeg(int width, int height, std::uint8_t level) {
  return encode_flat_jpeg(width, height, TJPF_GRAY, {level}, TJSAMP_GRAY);
}

}  // namespace runtime
