/*
 * Checks Variant arithmetic, comparison and conversion through tables of cases, each run under
 * SCOPED_TRACE so that a failure names its case. Arithmetic results are checked with same_as, so a
 * result of the wrong kind fails even when the number is right, e.g. 16-bit 46 where 32-bit 46 is
 * expected. Error cases pass a lambda to RaisesRuntimeError with the ErrorNumber it must raise.
 */
#include "runtime/variant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "runtime/runtime_error.h"
#include "tests/support/raises_runtime_error.h"

namespace runtime {
namespace {

using test_support::RaisesRuntimeError;

// A default-constructed Variant is the empty value. The cases show it acting as 0 in arithmetic
// and as both 0 and the empty string in comparisons.
const Variant kEmpty;
Variant I(std::int16_t value) {
  return Variant::integer(value);
}
Variant L(std::int32_t value) {
  return Variant::long_integer(value);
}
Variant F(float value) {
  return Variant::single(value);
}
Variant S(const char* value) {
  return Variant::string(value);
}

struct ArithmeticCase {
  const char* name;
  Variant a;
  char operation;
  Variant b;
  Variant expected;  // kind and value
};

// Any operation other than + or - is taken as %, the only other one the tables use.
Variant apply(const ArithmeticCase& c) {
  switch (c.operation) {
    case '+':
      return c.a + c.b;
    case '-':
      return c.a - c.b;
    default:
      return c.a % c.b;
  }
}

TEST(VariantArithmetic, KeepsTheKindAndWidensOnlyOnOverflow) {
  // Worked cases: -7 % 24 keeps the dividend's sign and gives -7. 32767 + 1 leaves 16 bits and
  // becomes 32-bit 32768 rather than wrapping. -32768 % -1 gives a 16-bit 0 with no overflow. 6.5
  // and 4.5 round half to even to 6 and 4, and 6 % 4 is a 32-bit 2.
  const std::vector<ArithmeticCase> cases = {
      {"empty plus empty is a 16-bit 0", kEmpty, '+', kEmpty, I(0)},
      {"empty counts as 0 in a sum", kEmpty, '+', I(23), I(23)},
      {"frame step stays 16-bit", I(23), '+', I(23), I(46)},
      {"difference of flags", I(1), '-', I(1), I(0)},
      {"empty minus empty", kEmpty, '-', kEmpty, I(0)},
      {"remainder of a sum by 24", I(47), '%', I(24), I(23)},
      {"remainder of empty", kEmpty, '%', I(24), I(0)},
      {"scrub flag wraps", I(2), '%', I(2), I(0)},
      {"remainder keeps the dividend's sign", I(-7), '%', I(24), I(-7)},
      {"a sum up to the largest 16-bit value stays 16-bit", I(32766), '+', I(1), I(32767)},
      {"16-bit sum widens to 32-bit", I(32767), '+', I(1), L(32768)},
      {"a difference down to the smallest 16-bit value stays 16-bit", I(-32767), '-', I(1),
       I(-32768)},
      {"16-bit difference widens to 32-bit", I(-32768), '-', I(1), L(-32769)},
      {"smallest 16-bit by -1 stays 16-bit", I(-32768), '%', I(-1), I(0)},
      {"a 32-bit operand gives 32 bits", L(5), '+', I(1), L(6)},
      {"small 32-bit result stays 32-bit", L(1), '-', L(1), L(0)},
      {"32-bit remainder", L(1000001), '%', I(24), L(1000001 % 24)},
      {"smallest 32-bit by -1", L(std::numeric_limits<std::int32_t>::min()), '%', I(-1), L(0)},
      {"float sum is a float", F(0.5f), '+', I(1), F(1.5f)},
      {"float difference", I(1), '-', F(0.25f), F(0.75f)},
      {"float remainder rounds its operands half to even", F(6.5f), '%', F(4.5f), L(2)},
  };
  for (const ArithmeticCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Variant result = apply(c);
    EXPECT_TRUE(result.same_as(c.expected)) << result << " instead of " << c.expected;
  }
}

struct ErrorCase {
  const char* name;
  std::function<void()> operation;
  ErrorNumber expected;
};

TEST(VariantArithmetic, RaisesRuntimeErrors) {
  // Here there is nothing to widen into: largest + 1 and -2147483647 - 2 = -2147483649 both leave
  // the 32-bit range and must raise overflow.
  const std::int32_t largest = std::numeric_limits<std::int32_t>::max();
  const float huge = std::numeric_limits<float>::max();
  // 0.5 rounds half to even to 0, so the remainder divides by zero. 3e9 exceeds the 32-bit maximum
  // of 2147483647. 256 and -1 fall outside a byte's range of 0 to 255.
  const std::vector<ErrorCase> cases = {
      {"32-bit sum overflows", [&] { L(largest) + I(1); }, ErrorNumber::kOverflow},
      {"32-bit difference overflows", [&] { L(-largest) - I(2); }, ErrorNumber::kOverflow},
      {"float sum overflows", [&] { F(huge) + F(huge); }, ErrorNumber::kOverflow},
      {"string in a sum", [] { S("1") + I(1); }, ErrorNumber::kTypeMismatch},
      {"string in a difference", [] { I(1) - S("1"); }, ErrorNumber::kTypeMismatch},
      {"string in a remainder", [] { S("1") % I(2); }, ErrorNumber::kTypeMismatch},
      {"remainder by zero", [] { I(1) % I(0); }, ErrorNumber::kDivisionByZero},
      {"remainder by empty", [] { L(1) % kEmpty; }, ErrorNumber::kDivisionByZero},
      {"remainder by a float that rounds to 0", [] { I(1) % F(0.5f); },
       ErrorNumber::kDivisionByZero},
      {"string compared with a number", [] { (void)(S("1") == I(1)); }, ErrorNumber::kTypeMismatch},
      {"float too large for 32 bits", [] { F(3e9f).to_long(); }, ErrorNumber::kOverflow},
      {"string converted to 32 bits", [] { S("1").to_long(); }, ErrorNumber::kTypeMismatch},
      {"character code above 255", [] { character_string(256); }, ErrorNumber::kInvalidCall},
      {"negative character code", [] { character_string(-1); }, ErrorNumber::kInvalidCall},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(c.operation, RaisesRuntimeError(c.expected));
  }
}

struct ComparisonCase {
  const char* name;
  Variant a;
  Variant b;
  bool equal;
  bool greater_or_equal;
  bool less_or_equal;
};

TEST(VariantComparison, IsExactAcrossKinds) {
  // 3331.1904296875 is 3331 + 195/1024, exactly representable as a float, so the cases below test
  // exact ordering and not rounding.
  const float centre = 3331.1904296875f;
  // 16777217 is 2^24 + 1, which would become 16777216 as a float. Expecting it to be greater shows
  // that the comparison keeps full precision. \xE9 above e shows bytes compare as unsigned. A
  // single NUL byte above the empty string shows that lengths count, not C-string ends.
  const std::vector<ComparisonCase> cases = {
      {"empty equals 0", kEmpty, I(0), true, true, true},
      {"empty equals 0.0", kEmpty, F(0.0f), true, true, true},
      {"empty is below 1", kEmpty, I(1), false, false, true},
      {"16-bit against 32-bit", I(-2), L(-2), true, true, true},
      {"integer against float, equal", I(3), F(3.0f), true, true, true},
      {"a float just above an integer", F(3331.1904296875f), I(3331), false, true, false},
      {"counter at the float's whole part", L(3332), F(centre), false, true, false},
      {"counter below a fractional end", L(3331), F(centre), false, false, true},
      {"a float just below 1", F(0.99999994f), I(1), false, false, true},
      {"large 32-bit against float, not rounded", L(16777217), F(16777216.0f), false, true, false},
      {"negative float against empty", F(-0.5f), kEmpty, false, false, true},
      {"strings, byte for byte", S("-"), S("-"), true, true, true},
      {"strings differ in case", S("a"), S("A"), false, true, false},
      {"a byte above 127 against one below", S("\xE9"), S("e"), false, true, false},
      {"string of a NUL byte against empty string", Variant::string(std::string(1, '\0')), S(""),
       false, true, false},
      {"empty against the empty string", kEmpty, S(""), true, true, true},
  };
  for (const ComparisonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All four operators are checked for each case, so != stays the negation of == and the
    // orderings agree with equality.
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
    EXPECT_EQ(c.a >= c.b, c.greater_or_equal);
    EXPECT_EQ(c.a <= c.b, c.less_or_equal);
  }
}

TEST(VariantComparison, AndAndOrJoinWholeComparisons) {
  // 43 is the character code of '+', so the first join below is true through its first comparison.
  const Variant plus = character_string(43);
  EXPECT_TRUE(plus == S("+") || plus == S(","));
  EXPECT_FALSE(plus == S("-") || plus == S(","));
  EXPECT_TRUE(I(1) != I(0) && kEmpty == I(0));
  EXPECT_FALSE(I(1) != I(0) && I(1) == I(0));
}

TEST(VariantConversion, ToLong) {
  EXPECT_EQ(kEmpty.to_long(), 0);
  EXPECT_EQ(I(-23).to_long(), -23);
  EXPECT_EQ(L(1000000).to_long(), 1000000);
  // Conversion rounds half to even: 2.5 goes to 2, 3.5 to 4 and -0.5 to 0.
  EXPECT_EQ(F(2.5f).to_long(), 2);
  EXPECT_EQ(F(3.5f).to_long(), 4);
  EXPECT_EQ(F(-0.5f).to_long(), 0);
}

TEST(VariantConversion, CopyKeepsTheKind) {
  for (const Variant& source : {kEmpty, I(-2), L(1000000), F(0.5f), S("x")}) {
    const Variant copy = source;
    EXPECT_TRUE(copy.same_as(source)) << source;
    EXPECT_EQ(copy.kind(), source.kind());
  }
}

TEST(VariantConversion, CharacterStringIsOneByte) {
  // Covers 0, 127, 128 and 255, the ends of both halves of a byte, each of which must stay a
  // single char.
  for (int code : {0, 27, 32, 45, 127, 128, 255}) {
    const Variant text = character_string(static_cast<std::int16_t>(code));
    ASSERT_EQ(text.kind(), Variant::Kind::kString);
    EXPECT_EQ(text.text(), std::string(1, static_cast<char>(code)));
  }
}

TEST(VariantConversion, RoundToSingleRaisesOnlyForNonFiniteResults) {
  // A double that a float can hold comes back exact. -1e-50 flushes to negative zero without
  // raising, while values beyond the float range, NaN and infinity must raise kFloatingPoint.
  EXPECT_EQ(round_to_single(3331.19042968750), 3331.1904296875f);
  EXPECT_EQ(round_to_single(-1e-50), -0.0f);  // an underflow is no error
  for (double bad : {1e39, -1e39, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
    EXPECT_THAT([bad] { round_to_single(bad); }, RaisesRuntimeError(ErrorNumber::kFloatingPoint))
        << bad;
  }
}

}  // namespace
}  // namespace runtime
