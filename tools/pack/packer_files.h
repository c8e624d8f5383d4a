#pragma once
// The packer's reads, through the system calls, so that a failure says what the
// system said.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "runtime/result.h"

namespace pack {

// The whole of a regular file, or of the one a link points at. Errors read
// "cannot read <path>: <reason>".
runtime::Result<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path);

}  // namespace pack
