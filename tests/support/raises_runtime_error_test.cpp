// The matcher must fail for anything but the error asked for, or the tests that use it pass
// whatever the code raises.
#include "tests/support/raises_runtime_error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace test_support {
namespace {

using runtime::ErrorNumber;
using runtime::RuntimeError;
using ::testing::HasSubstr;

// Both matchers in the test below must accept this: its number is kOverflow and its message
// contains "frame step".
void raise_overflow() {
  throw RuntimeError(ErrorNumber::kOverflow, "Overflow (frame step)");
}

struct MatchCase {
  const char* name;
  std::function<void()> operation;
  bool matches_number;   // RaisesRuntimeError(kOverflow)
  bool matches_message;  // RaisesRuntimeError(kOverflow, HasSubstr("frame step"))
};

TEST(RaisesRuntimeError, MatchesOnlyTheErrorAskedFor) {
  // Each case gives a callable and whether the number-only matcher and the number-and-message
  // matcher should accept it. The second matcher needs both the number and the message, so it is
  // never true where the first is false.
  const std::vector<MatchCase> cases = {
      {"the error and its message", raise_overflow, true, true},
      {"the error with another message",
       [] { throw RuntimeError(ErrorNumber::kOverflow, "Overflow"); }, true, false},
      {"another error with the message",
       [] { throw RuntimeError(ErrorNumber::kTypeMismatch, "Overflow (frame step)"); }, false,
       false},
      {"another kind of exception", [] { throw std::runtime_error("Overflow (frame step)"); },
       false, false},
      {"no error", [] {}, false, false},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // testing::Matches calls the operation itself. A std::runtime_error with the same text must
    // fail because Throws asks for RuntimeError, and a callable that returns normally fails as
    // well.
    EXPECT_EQ(::testing::Matches(RaisesRuntimeError(ErrorNumber::kOverflow))(c.operation),
              c.matches_number);
    EXPECT_EQ(::testing::Matches(
                  RaisesRuntimeError(ErrorNumber::kOverflow, HasSubstr("frame step")))(c.operation),
              c.matches_message);
  }
}

}  // namespace
}  // namespace test_support
