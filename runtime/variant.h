#pragma once
// Variant values: the dynamically typed values of a window's state fields, with the runtime's
// rules for arithmetic, comparison and conversion. Empty counts as 0 everywhere.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <variant>

namespace runtime {

class Variant {
 public:
  // In widening order: an operation on two numbers takes the wider kind (empty as kInteger).
  enum class Kind { kEmpty, kInteger, kLong, kSingle, kString };

  Variant() = default;
  static Variant integer(std::int16_t value) {
    return Variant(std::in_place_type<std::int16_t>, value);
  }
  static Variant long_integer(std::int32_t value) {
    return Variant(std::in_place_type<std::int32_t>, value);
  }
  static Variant single(float value) { return Variant(std::in_place_type<float>, value); }
  static Variant string(std::string value) {
    return Variant(std::in_place_type<std::string>, std::move(value));
  }

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  // The number held, exactly; empty gives 0. Raises kTypeMismatch on a string.
  double number() const;
  // The text held; raises kTypeMismatch on anything else.
  const std::string& text() const;
  // Conversion to a 32-bit integer: a float rounds half to even; raises kOverflow out of range.
  std::int32_t to_long() const;
  // Same kind and same value (where == compares numbers across kinds).
  bool same_as(const Variant& other) const { return value_ == other.value_; }

 private:
  using Value = std::variant<std::monostate, std::int16_t, std::int32_t, float, std::string>;
  template <typename T>
  Variant(std::in_place_type_t<T> kind, T value) : value_(kind, std::move(value)) {}
  Value value_;
};

// Sums, differences and remainders of integers keep the wider kind; a 16-bit result that does
// not fit widens to 32 bits, a 32-bit one raises kOverflow. A float operand makes the sum or
// difference a float; a remainder rounds float operands to 32-bit integers first. A string
// raises kTypeMismatch; a remainder by zero raises kDivisionByZero.
Variant operator+(const Variant& a, const Variant& b);
Variant operator-(const Variant& a, const Variant& b);
Variant operator%(const Variant& a, const Variant& b);

// Numbers compare exactly by value, whatever their kinds; two strings compare byte for byte
// (empty counts as ""). A string against a number raises kTypeMismatch.
bool operator==(const Variant& a, const Variant& b);
bool operator!=(const Variant& a, const Variant& b);
bool operator>=(const Variant& a, const Variant& b);
bool operator<=(const Variant& a, const Variant& b);

// The one-character string of a character code 0 to 255; raises kInvalidCall otherwise.
Variant character_string(std::int16_t code);

// Rounds a result formed in double precision once to a 32-bit float; raises kFloatingPoint
// when it is not a number or does not fit (the IEEE invalid-operation and overflow cases).
float round_to_single(double value);

std::ostream& operator<<(std::ostream& out, const Variant& value);

}  // namespace runtime
