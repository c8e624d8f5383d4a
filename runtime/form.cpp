/*
 * Looks up a control of the form by its name.
 */
#include "runtime/form.h"

namespace runtime {

// Linear search in controls order, so with duplicate names the earliest control wins.
Control* Form::find(std::string_view name) const {
  for (const auto& control : controls) {
    if (control->name == name) return control.get();
  }
  return nullptr;
}

}  // namespace runtime
