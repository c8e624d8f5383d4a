// The program: the SDL platform given its icon, QuarvelZ5's window built from the description it
// carries, and the form runtime raising the window class's events until it ends the program.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "runtime/form_runtime.h"
#include "runtime/runtime_error.h"
#include "runtime/sdl_platform.h"
#include "runtime/startup.h"
#include "runtime/window_table.h"
#include "viewer/quarvel_z5.h"
#include "viewer/quarvel_z5_icon.h"

int main() {
  try {
    const auto platform = runtime::make_sdl_platform();
    platform->set_program_icon(quarvel_z5_icon());
    runtime::Form form = runtime::load_form(runtime::window_table().front(), *platform);
    runtime::FormRuntime form_runtime(*platform, form);
    QuarvelZ5 program(form_runtime);
    runtime::run_program(form_runtime, program);
  } catch (const runtime::RuntimeError& error) {  // start-up's own errors
    runtime::report_error_and_exit(error);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quarvel-z5: %s\n", error.what());
    return EXIT_FAILURE;
  }
}
