// Packs the 24 frame pictures into QuarvelZ5's window description, at build time.
// Usage: pack_description <frames dir> <output file>
// The frames are <frames dir>/frame-00.jpg to frame-23.jpg, in slot order. Each must be a
// frame the viewer can show; every one that is not, or cannot be read, is reported, and nothing
// is written.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/description.h"
#include "runtime/result.h"
#include "tools/pack/frame_check.h"
#include "tools/pack/packer_files.h"
#include "viewer/quarvel_z5_description.h"

namespace {

std::string frame_name(std::size_t slot) {
  char name[16];
  std::snprintf(name, sizeof name, "frame-%02zu.jpg", slot);
  return name;
}

void report(const runtime::Error& error) {
  std::cerr << "pack_description: " << error.message;
  if (error.offset) std::cerr << " (at byte " << *error.offset << ")";
  std::cerr << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pack_description <frames dir> <output file>\n";
    return 2;
  }
  // So that a file-size limit fails the write, which removes its partial file, rather than
  // ending the run with the partial file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::filesystem::path frames_dir = argv[1];
  const std::filesystem::path output = argv[2];

  std::vector<std::vector<std::uint8_t>> files(viewer::kQuarvelZ5FrameCount);
  viewer::QuarvelZ5FrameFiles frame_files;
  bool all_frames_fit = true;
  for (std::size_t slot = 0; slot < files.size(); ++slot) {
    const std::filesystem::path path = frames_dir / frame_name(slot);
    auto file = pack::read_file(path);
    if (!file.has_value()) {
      report(file.error());
      all_frames_fit = false;
      continue;
    }
    files[slot] = std::move(file).value();
    for (const std::string& fault : pack::frame_faults(path.string(), files[slot])) {
      report(runtime::Error{fault});
      all_frames_fit = false;
    }
    frame_files[slot] = files[slot];
  }
  if (!all_frames_fit) return 1;

  const auto written = runtime::description::write(viewer::quarvel_z5_description(frame_files));
  if (!written.has_value()) {
    report(written.error());
    return 1;
  }
  if (auto saved = pack::replace_file(output, written.value()); !saved.has_value()) {
    report(saved.error());
    return 1;
  }
  return 0;
}
