#pragma once
// The platform on SDL2: one borderless window drawn through its window surface, no renderer.
// No SDL type leaves this backend.
#include <memory>

#include "runtime/platform.h"

namespace runtime {

// Starts SDL's video subsystem. Throws RuntimeError kCannotOpenWindow when there is no display.
std::unique_ptr<Platform> make_sdl_platform();

}  // namespace runtime
