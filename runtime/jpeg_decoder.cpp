/*
 * Decodes a whole JPEG file into a tightly packed RGB buffer in four steps. It reads the header
 * for the size, refuses empty, frameless or oversized pictures, allocates width × height × 3
 * bytes, then decompresses into them. Every failure, including a library warning or a failed
 * allocation, comes back as an Error value rather than an exception. The decoder handle is
 * released by its unique_ptr on every return path.
 */
#include "runtime/jpeg_decoder.h"

#include <turbojpeg.h>

#include <memory>
#include <new>
#include <string>

namespace runtime {
namespace {

// Deleter that lets unique_ptr call tjDestroy on the decoder handle on every return.
struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Reads the message that TurboJPEG kept for this handle's last failed call, so it must run before
// the handle is used again.
Error library_error(Handle& handle, const char* step) {
  return Error{std::string(step) + ": " + tjGetErrorStr2(handle.get())};
}

}  // namespace

Result<RgbImage> decode_jpeg(std::span<const std::uint8_t> file) {
  // An empty span is refused before any decoder is created.
  if (file.empty()) return Error{"the JPEG file is empty"};
  Handle handle(tjInitDecompress());
  if (!handle) {
    return Error{std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr)};
  }

  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  // Reads only the size and sampling, so the size limit below is applied before any pixel memory
  // is allocated.
  if (tjDecompressHeader3(handle.get(), file.data(), static_cast<unsigned long>(file.size()),
                          &width, &height, &subsampling, &colorspace) != 0) {
    return library_error(handle, "unreadable JPEG header");
  }
  // TurboJPEG takes a file of tables alone as a header and leaves the size unset.
  if (width == 0 && height == 0) return Error{"the JPEG file has no frame header"};
  // The product is formed in long, so 50000 × 50000 cannot overflow int. For example, 5000 × 4000
  // = 20,000,000 is over 16 × 1024 × 1024 = 16,777,216 and is refused.
  if (width <= 0 || height <= 0 || static_cast<long>(width) * height > kMaxJpegPixels) {
    return Error{"JPEG picture of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels is out of range"};
  }

  RgbImage image;
  image.width = width;
  image.height = height;
  try {
    // Three bytes per pixel, so a 100 × 50 picture takes 15,000 bytes.
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  } catch (const std::bad_alloc&) {
    return Error{"no memory for a JPEG picture of " + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels"};
  }
  // Warnings (a truncated file, say) fail too: a half-decoded frame is no picture.
  if (tjDecompress2(handle.get(), file.data(), static_cast<unsigned long>(file.size()),
                    image.rgb.data(), width, width * 3, height, TJPF_RGB,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    return library_error(handle, "undecodable JPEG data");
  }
  return image;
}

}  // namespace runtime
