#pragma once
// The frame files as tests and benchmarks find them, and stand-ins of their sizes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

inline constexpr int kFrameCount = 24;

// The JPEG sizes in bytes of the committed frames, frame 0 (Image1's) first.
inline constexpr std::array<std::size_t, kFrameCount> kFrameJpegSizes = {
    57807, 64693, 70386, 66994, 62746, 58497, 58808, 62607, 67056, 66903, 65364, 56743,
    55344, 60782, 67071, 66596, 61225, 56514, 56968, 62344, 67967, 67746, 67250, 59345};

// frame-00.jpg to frame-23.jpg.
std::string frame_file_name(int frame);
// `folder`/frame-NN.jpg.
std::string frame_path(const std::string& folder, int frame);

// The whole file; empty when it cannot be read.
std::vector<std::uint8_t> read_file(const std::string& path);

// `size` bytes (4 or more) from FF D8 to FF D9; `seed` varies the bytes between.
std::vector<std::uint8_t> stand_in_jpeg(std::size_t size, std::uint8_t seed = 0);
// Stand-ins for the frame files at the committed frames' sizes, frame i seeded with i.
std::array<std::vector<std::uint8_t>, kFrameCount> stand_in_frame_files();

}  // namespace test_support
