/*
 * Gives Variant its arithmetic, comparisons and conversions. Sums, differences and remainders are
 * worked out in double or 64-bit integers and then narrowed. A Single operand makes the result
 * Single. Otherwise it is Integer when no Long takes part and it fits 16 bits, and Long when it
 * fits 32 bits; anything larger throws RuntimeError. Strings take part only in comparisons,
 * against strings or Empty, and every other mix throws a type mismatch.
 */
#include "runtime/variant.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "runtime/runtime_error.h"

namespace runtime {
namespace {

enum class Operation { kAdd, kSubtract, kRemainder };

const char* name_of(Operation operation) {
  switch (operation) {
    case Operation::kAdd:
      return "sum";
    case Operation::kSubtract:
      return "difference";
    case Operation::kRemainder:
      return "remainder";
  }
  return "";
}

[[noreturn]] void type_mismatch(const std::string& where) {
  throw RuntimeError(ErrorNumber::kTypeMismatch, "Type mismatch (" + where + ")");
}

// The inputs come from to_long and are 32-bit, so 64-bit sums and differences cannot overflow; the
// range checks happen afterwards in arithmetic.
std::int64_t integer_result(std::int64_t a, std::int64_t b, Operation operation) {
  switch (operation) {
    case Operation::kAdd:
      return a + b;
    case Operation::kSubtract:
      return a - b;
    case Operation::kRemainder:
      if (b == 0) throw RuntimeError(ErrorNumber::kDivisionByZero, "Division by zero (remainder)");
      // The remainder takes the dividend's sign, so -7 % 3 gives -1.
      return a % b;  // 64-bit, so the smallest 32-bit value by -1 is defined
  }
  return 0;
}

Variant arithmetic(const Variant& a, const Variant& b, Operation operation) {
  if (a.kind() == Variant::Kind::kString || b.kind() == Variant::Kind::kString) {
    type_mismatch(std::string("string in a ") + name_of(operation));
  }
  const bool single = a.kind() == Variant::Kind::kSingle || b.kind() == Variant::Kind::kSingle;
  // A remainder with a Single is not done in floating point. It falls to the integer path, where
  // to_long rounds the Single first: Single 7.6 % Integer 3 becomes 8 % 3, giving Long 2.
  if (single && operation != Operation::kRemainder) {
    const double exact =
        operation == Operation::kAdd ? a.number() + b.number() : a.number() - b.number();
    const float result = static_cast<float>(exact);
    // The sum is exact in double and only then rounded to float, so only a result beyond float's
    // range counts as an overflow.
    if (std::isinf(result)) {
      throw RuntimeError(ErrorNumber::kOverflow,
                         std::string("Overflow (32-bit float ") + name_of(operation) + ")");
    }
    return Variant::single(result);
  }
  const bool wide = single || a.kind() == Variant::Kind::kLong || b.kind() == Variant::Kind::kLong;
  const std::int64_t result = integer_result(a.to_long(), b.to_long(), operation);
  // Two Integers whose result leaves 16 bits become a Long instead of overflowing: Integer 32767 +
  // Integer 1 gives Long 32768.
  if (!wide && result >= std::numeric_limits<std::int16_t>::min() &&
      result <= std::numeric_limits<std::int16_t>::max()) {
    return Variant::integer(static_cast<std::int16_t>(result));
  }
  if (result < std::numeric_limits<std::int32_t>::min() ||
      result > std::numeric_limits<std::int32_t>::max()) {
    throw RuntimeError(ErrorNumber::kOverflow,
                       std::string("Overflow (32-bit integer ") + name_of(operation) + ")");
  }
  return Variant::long_integer(static_cast<std::int32_t>(result));
}

// -1, 0 or 1 as a is below, equal to or above b; 2 when unordered (a NaN float).
int compare(const Variant& a, const Variant& b) {
  const bool a_text = a.kind() == Variant::Kind::kString;
  const bool b_text = b.kind() == Variant::Kind::kString;
  // Beside a string, Empty counts as an empty string, so Empty equals ""; a string beside any
  // number throws.
  if (a_text || b_text) {
    if ((!a_text && a.kind() != Variant::Kind::kEmpty) ||
        (!b_text && b.kind() != Variant::Kind::kEmpty)) {
      type_mismatch("string compared with a number");
    }
    const std::string none;
    const int order = (a_text ? a.text() : none).compare(b_text ? b.text() : none);
    // The sign of order is reduced to -1, 0 or 1.
    return (order > 0) - (order < 0);
  }
  // Every 16-bit, 32-bit and float value is exact in double.
  const double x = a.number();
  const double y = b.number();
  if (x < y) return -1;
  if (x > y) return 1;
  if (x == y) return 0;
  // Only a NaN reaches this line, since it is neither below, above nor equal to anything.
  return 2;
}

}  // namespace

double Variant::number() const {
  switch (kind()) {
    case Kind::kEmpty:
      // Empty reads as 0, so it adds and compares like zero.
      return 0.0;
    case Kind::kInteger:
      return std::get<std::int16_t>(value_);
    case Kind::kLong:
      return std::get<std::int32_t>(value_);
    case Kind::kSingle:
      return std::get<float>(value_);
    case Kind::kString:
      break;
  }
  type_mismatch("string used as a number");
}

const std::string& Variant::text() const {
  if (kind() != Kind::kString) type_mismatch("number used as a string");
  return std::get<std::string>(value_);
}

std::int32_t Variant::to_long() const {
  // Integer, Long and Empty convert exactly; a String throws a type mismatch through number().
  if (kind() != Kind::kSingle) return static_cast<std::int32_t>(number());
  // nearbyint rounds in the current rounding mode, which by default sends halves to the even
  // neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(static_cast<double>(std::get<float>(value_)));
  // The range test is negated so that a NaN, which fails every comparison, is reported as an
  // overflow too.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    throw RuntimeError(ErrorNumber::kOverflow, "Overflow (conversion to a 32-bit integer)");
  }
  return static_cast<std::int32_t>(rounded);
}

Variant operator+(const Variant& a, const Variant& b) {
  return arithmetic(a, b, Operation::kAdd);
}
Variant operator-(const Variant& a, const Variant& b) {
  return arithmetic(a, b, Operation::kSubtract);
}
Variant operator%(const Variant& a, const Variant& b) {
  return arithmetic(a, b, Operation::kRemainder);
}

bool operator==(const Variant& a, const Variant& b) {
  return compare(a, b) == 0;
}
bool operator!=(const Variant& a, const Variant& b) {
  return compare(a, b) != 0;
}
bool operator>=(const Variant& a, const Variant& b) {
  // A comparison involving a NaN gives 2, so both >= and <= are false for it while != is true.
  const int order = compare(a, b);
  return order == 0 || order == 1;
}
bool operator<=(const Variant& a, const Variant& b) {
  return compare(a, b) <= 0;
}

Variant character_string(std::int16_t code) {
  // Codes outside 0–255 are refused; a code of 200 gives a one-byte string whose byte is 200.
  if (code < 0 || code > 255) {
    throw RuntimeError(ErrorNumber::kInvalidCall,
                       "Invalid procedure call (character code " + std::to_string(code) + ")");
  }
  return Variant::string(std::string(1, static_cast<char>(code)));
}

float round_to_single(double value) {
  const float result = static_cast<float>(value);
  // A double beyond float's range becomes infinity in the cast, and a NaN stays NaN, so both are
  // caught here.
  if (std::isnan(result) || std::isinf(result)) {
    throw RuntimeError(ErrorNumber::kFloatingPoint,
                       "Floating-point error (result is not a finite 32-bit float)");
  }
  return result;
}

std::ostream& operator<<(std::ostream& out, const Variant& value) {
  switch (value.kind()) {
    case Variant::Kind::kEmpty:
      return out << "Empty";
    case Variant::Kind::kInteger:
      // Numbers print through their double value.
      return out << "Integer " << value.number();
    case Variant::Kind::kLong:
      return out << "Long " << value.number();
    case Variant::Kind::kSingle:
      return out << "Single " << value.number();
    case Variant::Kind::kString:
      return out << "String \"" << value.text() << '"';
  }
  return out;
}

}  // namespace runtime
