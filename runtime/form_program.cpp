/*
 * Turns a failed service call into a thrown runtime error that names the call.
 */
#include "runtime/form_program.h"

#include <string>

#include "runtime/runtime_error.h"

namespace runtime {

void check(CallResult result, std::string_view call) {
  if (result == CallResult::kFailed) {
    throw RuntimeError(ErrorNumber::kCallFailed, "Call failed (" + std::string(call) + ")");
  }
}

}  // namespace runtime
