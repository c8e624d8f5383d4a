/*
 * Locates frame files under QUARVEL_FRAMES_DIR through test_support and decodes JPEG bytes into
 * 8-bit RGB with TurboJPEG. The header is read first to size the buffer, and any failure is
 * reported as the library's error text in Decoded::error.
 */
#include "tests/frames/frame_files.h"

#include <turbojpeg.h>

#include "tests/support/frame_files.h"

namespace frames_test {

std::string frame_path(int slot) {
  return test_support::frame_path(QUARVEL_FRAMES_DIR, slot);
}

Decoded decode_jpeg(const std::vector<std::uint8_t>& jpeg) {
  Decoded decoded;
  tjhandle handle = tjInitDecompress();
  if (handle == nullptr) {
    // Without a handle, the error text is asked for with nullptr.
    decoded.error = tjGetErrorStr2(nullptr);
    return decoded;
  }
  int subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &decoded.width, &decoded.height,
                          &subsampling, &colourspace) != 0) {
    decoded.error = tjGetErrorStr2(handle);
  } else {
    // Three bytes per pixel; the pitch of 0 passed below means rows packed at width * 3.
    decoded.rgb.resize(static_cast<std::size_t>(decoded.width) * decoded.height * 3);
    if (tjDecompress2(handle, jpeg.data(), jpeg.size(), decoded.rgb.data(), decoded.width, 0,
                      decoded.height, TJPF_RGB, TJFLAG_ACCURATEDCT) != 0) {
      decoded.error = tjGetErrorStr2(handle);
    }
  }
  // The handle is released on both the success path and the error path.
  tjDestroy(handle);
  return decoded;
}

}  // namespace frames_test
