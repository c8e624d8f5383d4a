#pragma once
// The packer's reads and writes, through the system calls, so that a failure says what the
// system said.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "runtime/result.h"

namespace pack {

// The whole of a regular file, or of the one a link points at. Errors read
// "cannot read <path>: <reason>".
runtime::Result<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path);

// Writes `bytes` to <path>.part and renames it to `path`. On failure the part file is removed,
// `path` is as it was, and the error reads "cannot write <path>: <reason>".
runtime::Result<void> replace_file(const std::filesystem::path& path,
                                   std::span<const std::uint8_t> bytes);

}  // namespace pack
