#pragma once
// The check the packer makes of each frame file before it packs it: the frame must be one the
// viewer shows at start-up, at the window's size and in colour.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

inline constexpr int kFrameWidth = 1024;
inline constexpr int kFrameHeight = 768;

// What is wrong with a frame file, one message per fault, each beginning "<name>: ". Empty when
// the viewer would show the frame as it is.
std::vector<std::string> frame_faults(std::string_view name, std::span<const std::uint8_t> file);

}  // namespace pack
