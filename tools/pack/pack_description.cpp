// Packs the 24 frame pictures into QuarvelZ5's window description, at build time.
// Usage: pack_description <frames dir> <output file>
// The frames are <frames dir>/frame-00.jpg to frame-23.jpg, in slot order. Each must be a
// frame the viewer can show; every one that is not is reported, and nothing is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "runtime/description.h"
#include "tools/pack/frame_check.h"
#include "viewer/quarvel_z5_description.h"

namespace {

bool read_file(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

std::string frame_name(std::size_t slot) {
  char name[16];
  std::snprintf(name, sizeof name, "frame-%02zu.jpg", slot);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pack_description <frames dir> <output file>\n";
    return 2;
  }
  const std::filesystem::path frames_dir = argv[1];
  const std::filesystem::path output = argv[2];

  std::vector<std::vector<std::uint8_t>> files(viewer::kQuarvelZ5FrameCount);
  viewer::QuarvelZ5FrameFiles frame_files;
  bool all_frames_fit = true;
  for (std::size_t slot = 0; slot < files.size(); ++slot) {
    const std::filesystem::path path = frames_dir / frame_name(slot);
    if (!read_file(path, files[slot])) {
      std::cerr << "pack_description: cannot read " << path.string() << "\n";
      all_frames_fit = false;
      continue;
    }
    for (const std::string& fault : pack::frame_faults(path.string(), files[slot])) {
      std::cerr << "pack_description: " << fault << "\n";
      all_frames_fit = false;
    }
    frame_files[slot] = files[slot];
  }
  if (!all_frames_fit) return 1;

  const auto written = runtime::description::write(viewer::quarvel_z5_description(frame_files));
  if (const auto* error = std::get_if<runtime::description::Error>(&written)) {
    std::cerr << "pack_description: " << error->what << " (at byte " << error->offset << ")\n";
    return 1;
  }
  const auto& bytes = std::get<std::vector<std::uint8_t>>(written);
  // Written aside and renamed, so that a failed run leaves no partial file behind.
  std::filesystem::path partial = output;
  partial += ".part";
  std::ofstream file(partial, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  std::error_code renamed;
  if (file) std::filesystem::rename(partial, output, renamed);
  if (!file || renamed) {
    std::cerr << "pack_description: cannot write " << output.string() << "\n";
    return 1;
  }
  return 0;
}
