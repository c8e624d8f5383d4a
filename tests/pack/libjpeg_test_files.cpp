#include "tests/pack/libjpeg_test_files.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace pack {
namespace {

// libjpeg reports a fatal error through error_exit, which must not return.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf resume;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_error(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->resume, 1);
}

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
  const bool cmyk_input = form.colours != StoredColours::kYCbCr;
  if (pixel.size() != (cmyk_input ? 4u : 3u)) throw std::invalid_argument("pixel size");
  std::vector<std::uint8_t> row;
  for (int x = 0; x < width; ++x) row.insert(row.end(), pixel.begin(), pixel.end());

  jpeg_compress_struct info{};
  ErrorManager errors{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = on_error;
  if (setjmp(errors.resume)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    throw std::runtime_error(std::string("libjpeg: ") + errors.message);
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = static_cast<int>(pixel.size());
  info.in_color_space = cmyk_input ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, stored_space(form.colours));
  if (form.progressive) jpeg_simple_progression(&info);
  info.arith_code = form.arithmetic ? TRUE : FALSE;
  info.write_JFIF_header = form.jfif_header ? TRUE : FALSE;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

}  // namespace pack
