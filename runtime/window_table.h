#pragma once
// The program's table of windows: where each window's description is carried in the program.
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/description.h"

namespace runtime {

struct WindowTableEntry {
  description::Guid guid;  // the window object's identifier, GUID 1
  const std::uint8_t* description = nullptr;
  std::size_t length = 0;  // the whole description, in bytes
};

// The program's entries; defined where the program embeds its descriptions.
std::span<const WindowTableEntry> window_table();

}  // namespace runtime
