// The program's table of windows: QuarvelZ5's one entry, pointing at the description that
// quarvel_z5_description.S carries.
#include "runtime/window_table.h"
#include "viewer/quarvel_z5_description.h"

extern "C" const std::uint8_t quarvel_z5_description_bytes[];
extern "C" const std::uint64_t quarvel_z5_description_length;

namespace runtime {

std::span<const WindowTableEntry> window_table() {
  static const WindowTableEntry entries[] = {
      {viewer::kQuarvelZ5Guid, quarvel_z5_description_bytes,
       static_cast<std::size_t>(quarvel_z5_description_length)},
  };
  return entries;
}

}  // namespace runtime
