#pragma once
// Runtime errors: raised as exceptions from the runtime's services, caught only by the
// runtime's default error report at the top of the program.
#include <stdexcept>
#include <string>

namespace runtime {

enum class ErrorNumber : int {
  kInvalidCall = 5,
  kOverflow = 6,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kFloatingPoint = 16,
  kControlNotFound = 340,
  kInvalidPicture = 481,
  kCannotOpenWindow = 700,
  kMalformedDescription = 701,
  kCallFailed = 702,
};

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(ErrorNumber number, const std::string& message)
      : std::runtime_error(message), number_(number) {}
  ErrorNumber number() const { return number_; }

 private:
  ErrorNumber number_;
};

// The default error report: one line on stderr naming the error and its number, then the
// program ends with a non-zero status.
[[noreturn]] void report_error_and_exit(const RuntimeError& error);

}  // namespace runtime
