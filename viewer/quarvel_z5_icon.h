#pragma once
// The program's icon: an engine's piston on its rod over a spur gear.
#include "runtime/platform.h"

runtime::ProgramIcon quarvel_z5_icon();
