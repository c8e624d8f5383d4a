#pragma once
// Small JPEG files made in the test, in one flat colour.
#include <turbojpeg.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace runtime {

inline std::vector<std::uint8_t> encode_jpeg(int width, int height, std::uint8_t red,
                                             std::uint8_t green, std::uint8_t blue) {
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {red, green, blue});
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int result = tjCompress2(handle, rgb.data(), width, width * 3, height, TJPF_RGB, &jpeg,
                                 &size, TJSAMP_444, 95, 0);
  std::vector<std::uint8_t> file(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  if (result != 0) throw std::runtime_error("cannot encode a test JPEG");
  return file;
}

}  // namespace runtime
