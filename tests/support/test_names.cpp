/*
 * Each byte that is not a letter or digit becomes '_', so "a b-c" becomes "a_b_c".
 */
#include "tests/support/test_names.h"

#include <cctype>

namespace test_support {

std::string test_name(std::string_view text) {
  std::string name;
  for (const char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace test_support
