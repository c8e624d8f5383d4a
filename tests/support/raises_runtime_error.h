#pragma once
// A matcher for a callable that raises a runtime error:
//   EXPECT_THAT([&] { harness.run(); }, RaisesRuntimeError(ErrorNumber::kSubscriptOutOfRange));
// The first call decides. To explain a failure GoogleTest calls again, so a callable whose first
// call changed what it works on may be explained by what a second call does.
#include <gmock/gmock.h>

#include <ostream>
#include <stdexcept>

#include "runtime/runtime_error.h"

namespace runtime {

// Failure messages show the error's number, not the enum's bytes.
inline void PrintTo(ErrorNumber number, std::ostream* out) {
  *out << static_cast<int>(number);
}

}  // namespace runtime

namespace test_support {

// Raises the runtime error `number`, with a message that `message` matches.
template <typename MessageMatcher>
auto RaisesRuntimeError(runtime::ErrorNumber number, MessageMatcher message) {
  return testing::Throws<runtime::RuntimeError>(
      testing::AllOf(testing::Property("number", &runtime::RuntimeError::number, number),
                     testing::Property("message", &std::runtime_error::what, message)));
}

inline auto RaisesRuntimeError(runtime::ErrorNumber number) {
  return RaisesRuntimeError(number, testing::_);
}

}  // namespace test_support
