/*
 * Prints the error's number and message as one line on stderr, flushes it, then ends the process
 * with status 1.
 */
#include "runtime/runtime_error.h"

#include <cstdio>
#include <cstdlib>

namespace runtime {

void report_error_and_exit(const RuntimeError& error) {
  std::fprintf(stderr, "quarvel-z5: runtime error %d: %s\n", static_cast<int>(error.number()),
               error.what());
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace runtime
