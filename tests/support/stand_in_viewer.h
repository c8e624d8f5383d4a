#pragma once
// A stand-in for the viewer's window, for tests and benchmarks that run the viewer without its
// packed description.
#include "runtime/form.h"
#include "runtime/platform.h"

namespace test_support {

// The window QuarvelZ5, its surface Picture1 at 1024 x 768 with the viewer's scale, and Image1
// to Image24 holding one-pixel pictures, Image(i+1) shaded i so that they are told apart.
runtime::Form stand_in_viewer_form(runtime::Platform& platform);

}  // namespace test_support
