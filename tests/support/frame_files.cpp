/*
 * Builds the frame files' names and paths, reads a file whole, and makes byte vectors at the
 * committed frame sizes; stand_in_frame_files calls stand_in_jpeg once per frame, with that
 * frame's size from kFrameJpegSizes and the frame's index as seed.
 */
#include "tests/support/frame_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace test_support {

std::string frame_file_name(int frame) {
  char name[16];
  // %02d pads to two digits, so frame 5 gives frame-05.jpg; 16 bytes hold the 12 characters and
  // the terminator.
  std::snprintf(name, sizeof name, "frame-%02d.jpg", frame);
  return name;
}

std::string frame_path(const std::string& folder, int frame) {
  return folder + "/" + frame_file_name(frame);
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> stand_in_jpeg(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  // Byte i is seed + 7i, wrapped to eight bits: with seed 1, bytes 2 and 3 are 15 and 22. The two
  // bytes at each end are then overwritten.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  bytes[0] = 0xFF;
  bytes[1] = 0xD8;
  bytes[size - 2] = 0xFF;
  bytes[size - 1] = 0xD9;
  return bytes;
}

std::array<std::vector<std::uint8_t>, kFrameCount> stand_in_frame_files() {
  std::array<std::vector<std::uint8_t>, kFrameCount> files;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    files[frame] = stand_in_jpeg(kFrameJpegSizes[frame], static_cast<std::uint8_t>(frame));
  }
  return files;
}

}  // namespace test_support
