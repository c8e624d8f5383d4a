/*
 * Compresses a picture into an in-memory JPEG with libjpeg and writes byte buffers to files.
 * compress_jpeg pulls rows through a callback and lets a hook change the defaults. libjpeg's fatal
 * errors are caught by jumping back to a setjmp point, which turns them into an error string.
 * encode_jpeg wraps an Image with fixed quality and density.
 */
#include "tools/render/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace render {

namespace {

constexpr int kQuality = 75;
constexpr int kDotsPerInch = 96;

// libjpeg reports a fatal error through error_exit, which must not return.
struct ErrorManager {
  // Must stay the first member: info->err points at base, and on_error casts that pointer back to
  // the whole ErrorManager.
  jpeg_error_mgr base;
  std::jmp_buf resume;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_error(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  // Jumps back into compress_jpeg's setjmp with the formatted message, so error_exit never returns
  // to libjpeg.
  std::longjmp(errors->resume, 1);
}

}  // namespace

JpegResult compress_jpeg(const JpegJob& job) {
  JpegResult result;
  jpeg_compress_struct info{};
  ErrorManager errors{};
  // jpeg_mem_dest allocates this buffer and updates size; the caller frees it on both paths.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;

  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = on_error;
  // A nonzero return means on_error jumped here; the object is destroyed and the partial buffer
  // freed before the message is reported.
  if (setjmp(errors.resume)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    result.error = std::string("libjpeg: ") + errors.message;
    return result;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(job.width);
  info.image_height = static_cast<JDIMENSION>(job.height);
  info.input_components = job.components;
  info.in_color_space = job.input;
  // The defaults depend on in_color_space, so that field is set first; the hook runs afterwards so
  // its changes are not overwritten.
  jpeg_set_defaults(&info);
  if (job.settings) job.settings(info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg's row type is non-const, and rows are handed over one at a time in next_scanline
    // order.
    JSAMPROW row = const_cast<JSAMPROW>(job.row(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The bytes are copied into the vector before the libjpeg-allocated buffer is released.
  result.bytes.assign(buffer, buffer + size);
  std::free(buffer);
  return result;
}

JpegResult encode_jpeg(const Image& image) {
  return compress_jpeg({.width = image.width,
                        .height = image.height,
                        .settings =
                            [](jpeg_compress_struct& info) {
                              jpeg_set_quality(&info, kQuality, TRUE);
                              info.density_unit = 1;  // dots per inch
                              info.X_density = kDotsPerInch;
                              info.Y_density = kDotsPerInch;
                            },
                        .row = [&image](int y) { return image.pixel(0, y); }});
}

std::string write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot open " + path + " for writing";
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  // close flushes the stream, so checking after it also catches failed writes.
  if (!out) return "cannot write " + path;
  return {};
}

}  // namespace render
