#include "tools/pack/frame_check.h"

#include <turbojpeg.h>

#include <memory>
#include <optional>

#include "runtime/description_encoding.h"
#include "runtime/jpeg_decoder.h"

namespace pack {
namespace {

struct JpegHeader {
  int width = 0;
  int height = 0;
  int colorspace = TJCS_YCbCr;
};

// Nothing when TurboJPEG cannot read the header; the decoder then says why.
std::optional<JpegHeader> read_header(std::span<const std::uint8_t> file) {
  const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
  JpegHeader header;
  int subsampling = 0;
  if (handle == nullptr ||
      tjDecompressHeader3(handle.get(), file.data(), static_cast<unsigned long>(file.size()),
                          &header.width, &header.height, &subsampling, &header.colorspace) != 0) {
    return std::nullopt;
  }
  return header;
}

// The decoder turns every picture into RGB, so a greyscale frame would show grey, and it
// refuses one of four components with a complaint about colour conversion: say what the file
// stores instead.
std::optional<std::string> components_fault(const JpegHeader& header) {
  switch (header.colorspace) {
    case TJCS_GRAY:
      return "1 component (greyscale)";
    case TJCS_CMYK:
      return "4 components (CMYK)";
    case TJCS_YCCK:
      return "4 components (YCCK)";
    default:
      return std::nullopt;
  }
}

bool has_four_components(const JpegHeader& header) {
  return header.colorspace == TJCS_CMYK || header.colorspace == TJCS_YCCK;
}

}  // namespace

std::vector<std::string> frame_faults(std::string_view name, std::span<const std::uint8_t> file) {
  const std::string prefix = std::string(name) + ": ";
  const std::optional<JpegHeader> header = read_header(file);
  int width = 0;
  int height = 0;
  if (header && has_four_components(*header) && header->width > 0 && header->height > 0) {
    // Not decodable to RGB at all; its size is the header's.
    width = header->width;
    height = header->height;
  } else {
    // The same decoder as start-up, so a frame refused here is one that would fail there.
    const runtime::Result<runtime::RgbImage> decoded = runtime::decode_jpeg(file);
    if (!decoded.has_value()) return {prefix + decoded.error().message};
    width = decoded.value().width;
    height = decoded.value().height;
  }

  std::vector<std::string> faults;
  if (width != kFrameWidth || height != kFrameHeight) {
    faults.push_back(prefix + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels; a frame must be " + std::to_string(kFrameWidth) + " x " +
                     std::to_string(kFrameHeight));
  }
  if (const std::optional<std::string> fault = header ? components_fault(*header) : std::nullopt) {
    faults.push_back(prefix + *fault + "; a frame must have 3");
  }
  // The decoder stops at the end marker, but the window description carries the file whole
  // and refuses one with bytes after it.
  if (!runtime::description::is_whole_jpeg(file)) {
    faults.push_back(prefix + "bytes follow the end marker FF D9; a frame must end with it");
  }
  return faults;
}

}  // namespace pack
