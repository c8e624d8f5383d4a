#include "tests/frames/frame_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include <turbojpeg.h>

namespace frames_test {

std::string frame_path(int slot) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%02d.jpg", slot);
  return std::string(QUARVEL_FRAMES_DIR) + name;
}

std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Decoded decode_jpeg(const std::vector<std::uint8_t>& jpeg) {
  Decoded decoded;
  tjhandle handle = tjInitDecompress();
  if (handle == nullptr) {
    decoded.error = tjGetErrorStr2(nullptr);
    return decoded;
  }
  int subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &decoded.width, &decoded.height,
                          &subsampling, &colourspace) != 0) {
    decoded.error = tjGetErrorStr2(handle);
  } else {
    decoded.rgb.resize(static_cast<std::size_t>(decoded.width) * decoded.height * 3);
    if (tjDecompress2(handle, jpeg.data(), jpeg.size(), decoded.rgb.data(), decoded.width, 0,
                      decoded.height, TJPF_RGB, TJFLAG_ACCURATEDCT) != 0) {
      decoded.error = tjGetErrorStr2(handle);
    }
  }
  tjDestroy(handle);
  return decoded;
}

}  // namespace frames_test
