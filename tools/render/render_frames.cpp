// Renders the 24 frames of the cycle as frame-00.jpg .. frame-23.jpg.
// Usage: render_frames [output directory], by default the source tree's frames/.
#include <chrono>
#include <cstdio>
#include <string>

#include "tools/render/frame.h"
#include "tools/render/jpeg_writer.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [output directory]\n", argv[0]);
    return 2;
  }
  // Without an argument, frames go to a directory fixed at build time by QUARVEL_FRAMES_DIR.
  const std::string directory = argc == 2 ? argv[1] : QUARVEL_FRAMES_DIR;
  const render::FrameSettings settings;
  const auto start = std::chrono::steady_clock::now();
  for (int slot = 0; slot < settings.slot_count; ++slot) {
    // Each slot is rendered and encoded in turn; the first failure exits with status 1 and leaves
    // earlier frames on disk.
    const render::JpegResult jpeg = render::encode_jpeg(render::render_frame(settings, slot));
    if (!jpeg.error.empty()) {
      std::fprintf(stderr, "frame %d: %s\n", slot, jpeg.error.c_str());
      return 1;
    }
    char name[32];
    // The leading slash joins the name to the directory; %02d gives frame-00 up to frame-23.
    std::snprintf(name, sizeof name, "/frame-%02d.jpg", slot);
    const std::string error = render::write_file(directory + name, jpeg.bytes);
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    // name + 1 skips the slash so only the file name is printed.
    std::printf("%s: %zu bytes\n", name + 1, jpeg.bytes.size());
  }
  // The time covers rendering, encoding and writing every frame.
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%d frames in %.1f s\n", settings.slot_count, elapsed.count());
  return 0;
}
