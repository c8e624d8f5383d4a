#include "tools/pack/frame_check.h"

#include <turbojpeg.h>

#include <memory>

#include "runtime/description_encoding.h"
#include "runtime/jpeg_decoder.h"

namespace pack {
namespace {

// The decoder turns every picture into RGB, so a greyscale frame would show grey: ask the
// header how many components the file stores. Only called on files that decode.
int component_count(std::span<const std::uint8_t> file) {
  const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = TJCS_YCbCr;
  if (handle == nullptr ||
      tjDecompressHeader3(handle.get(), file.data(), static_cast<unsigned long>(file.size()),
                          &width, &height, &subsampling, &colorspace) != 0) {
    return 0;
  }
  switch (colorspace) {
    case TJCS_GRAY:
      return 1;
    case TJCS_CMYK:
    case TJCS_YCCK:
      return 4;
    default:
      return 3;
  }
}

}  // namespace

std::vector<std::string> frame_faults(std::string_view name, std::span<const std::uint8_t> file) {
  const std::string prefix = std::string(name) + ": ";
  // The same decoder as start-up, so a frame refused here is one that would fail there.
  const runtime::Result<runtime::RgbImage> decoded = runtime::decode_jpeg(file);
  if (!decoded.has_value()) return {prefix + decoded.error().message};
  const runtime::RgbImage& image = decoded.value();

  std::vector<std::string> faults;
  if (image.width != kFrameWidth || image.height != kFrameHeight) {
    faults.push_back(prefix + std::to_string(image.width) + " x " + std::to_string(image.height) +
                     " pixels; a frame must be " + std::to_string(kFrameWidth) + " x " +
                     std::to_string(kFrameHeight));
  }
  if (const int components = component_count(file); components != 3) {
    faults.push_back(prefix + std::to_string(components) +
                     (components == 1 ? " component (greyscale)" : " components") +
                     "; a frame must have 3");
  }
  // The decoder stops at the end marker, but the window description carries the file whole
  // and refuses one with bytes after it.
  if (!runtime::description::is_whole_jpeg(file)) {
    faults.push_back(prefix + "bytes follow the end marker FF D9; a frame must end with it");
  }
  return faults;
}

}  // namespace pack
