#pragma once
// Small flat JPEG files written with libjpeg, whose settings reach forms TurboJPEG's compressor
// does not: arithmetic coding, no JFIF header, CMYK stored as CMYK.
#include <cstdint>
#include <vector>

namespace pack {

enum class StoredColours { kYCbCr, kCmyk, kYcck };

struct JpegForm {
  StoredColours colours = StoredColours::kYCbCr;
  bool progressive = false;
  bool arithmetic = false;  // arithmetic coding instead of Huffman
  bool jfif_header = true;
};

// `pixel` repeated over the picture: red, green and blue for kYCbCr; cyan, magenta, yellow and
// black for the others. Throws std::runtime_error when libjpeg refuses.
std::vector<std::uint8_t> encode_with_libjpeg(int width, int height,
                                              const std::vector<std::uint8_t>& pixel,
                                              const JpegForm& form);

}  // namespace pack
