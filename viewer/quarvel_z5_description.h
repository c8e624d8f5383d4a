#pragma once
// The description of the window class QuarvelZ5: its window, its display surface Picture1 and
// the 24 hidden image controls that carry the frames, as the program stores them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/description.h"

namespace viewer {

// GUID 1: the QuarvelZ5 window object; also its key in the program's table of windows.
// {63908c64-6a74-4916-9983-c3371aa22b82}
inline constexpr runtime::description::Guid kQuarvelZ5Guid = runtime::description::make_guid(
    0x63908c64, 0x6a74, 0x4916, {0x99, 0x83, 0xc3, 0x37, 0x1a, 0xa2, 0x2b, 0x82});

// GUID 2: the interface of the window class QuarvelZ5.
// {78c06c65-78b8-43c5-a619-5bb00d584e81}
inline constexpr runtime::description::Guid kQuarvelZ5InterfaceGuid =
    runtime::description::make_guid(0x78c06c65, 0x78b8, 0x43c5,
                                    {0xa6, 0x19, 0x5b, 0xb0, 0x0d, 0x58, 0x4e, 0x81});

inline constexpr std::string_view kQuarvelZ5Caption =
    "Quarvel   Z-5 VazuVuvazo   ZodaduzuzErevozur (as RidureRuzureVerivi)              "
    "Use: SpaceBar + - / * mouse , .      ESC to Quit";

inline constexpr std::size_t kQuarvelZ5FrameCount = 24;

// The JPEG files of the frames by slot: slot 0 goes to Image1, slot 23 to Image24.
using QuarvelZ5FrameFiles = std::array<std::span<const std::uint8_t>, kQuarvelZ5FrameCount>;

// The pictures are views into `frame_files`, which must outlive the result.
runtime::description::Description quarvel_z5_description(const QuarvelZ5FrameFiles& frame_files);

}  // namespace viewer
