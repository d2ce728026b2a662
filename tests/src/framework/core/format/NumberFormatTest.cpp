// Label text of numbers: plain integers, the 7-digit general float format and
// "{0:n0}" grouping, in the English default and in another culture.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/StaticState.hpp"
#include "src/framework/core/format/Culture.hpp"
#include "src/framework/core/format/NumberFormat.hpp"

namespace {

namespace F = PLCore::Format;

// The current culture is shared by the whole process. Resetting it after each test keeps a German
// or custom culture from changing the texts expected by the next one.
class NumberFormatTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::StaticState::ResetAll(); }
};

struct IntegerCase {
  int64_t value;
  const char* plain;
  // Expected from Grouped, while plain is expected from Integer for the same value.
  const char* grouped;
};

class IntegerFormat : public NumberFormatTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerFormat, EnglishPlainAndGrouped) {
  EXPECT_EQ(F::Integer(GetParam().value), GetParam().plain);
  EXPECT_EQ(F::Grouped(GetParam().value), GetParam().grouped);
}

// The values sit where grouping changes: 999 has no separator and 1000 gets the first. -123456 has
// two full groups, so a separator must not slip in between the sign and the first digit. The
// int64_t minimum has no positive counterpart, so a formatter that simply negates the value would
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Values, IntegerFormat,
    ::testing::Values(IntegerCase{0, "0", "0"}, IntegerCase{7, "7", "7"}, IntegerCase{999, "999", "999"},
                      IntegerCase{1000, "1000", "1,000"}, IntegerCase{1500, "1500", "1,500"},
                      IntegerCase{100000, "100000", "100,000"}, IntegerCase{1234567, "1234567", "1,234,567"},
                      IntegerCase{-30, "-30", "-30"}, IntegerCase{-1234, "-1234", "-1,234"},
                      IntegerCase{-123456, "-123456", "-123,456"},
                      IntegerCase{std::numeric_limits<int64_t>::max(), "9223372036854775807",
                                  "9,223,372,036,854,775,807"},
                      IntegerCase{std::numeric_limits<int64_t>::min(), "-9223372036854775808",
                                  "-9,223,372,036,854,775,808"}));

struct FloatCase {
  float value;
  const char* text;
};

class FloatFormat : public NumberFormatTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(FloatFormat, GeneralFormatWithSevenSignificantDigits) { EXPECT_EQ(F::Float(GetParam().value), GetParam().text); }

// Seven digits are kept, so 12345678 rounds to 1.234568E+07. Plain notation runs from 0.0001 up to
// 9999999; 0.00001 and 10000000 switch to an exponent of at least two digits. The literal
// 9999999.5f is already 10000000 as a float, because floats of that size are whole numbers apart
// and the tie goes to the even one. 1.5e-45f likewise becomes the smallest subnormal, and negative
// zero prints without a sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatFormat,
    ::testing::Values(
        FloatCase{0.0f, "0"}, FloatCase{-0.0f, "0"}, FloatCase{1.0f, "1"}, FloatCase{-2.5f, "-2.5"},
        FloatCase{0.25f, "0.25"}, FloatCase{0.4375f, "0.4375"}, FloatCase{0.578125f, "0.578125"},
        FloatCase{0.1f, "0.1"}, FloatCase{20.0f / 150.0f, "0.1333333"}, FloatCase{2.0f / 3.0f, "0.6666667"},
        FloatCase{100.0f, "100"}, FloatCase{1234567.0f, "1234567"}, FloatCase{9999999.0f, "9999999"},
        FloatCase{12345678.0f, "1.234568E+07"}, FloatCase{10000000.0f, "1E+07"},
        FloatCase{9999999.5f, "1E+07"}, FloatCase{3.0e38f, "3E+38"}, FloatCase{0.0001f, "0.0001"},
        FloatCase{0.00001f, "1E-05"}, FloatCase{0.000012345f, "1.2345E-05"}, FloatCase{-0.00001f, "-1E-05"},
        FloatCase{1.5e-45f, "1.401298E-45"}, FloatCase{123.456f, "123.456"}, FloatCase{0.3f, "0.3"},
        FloatCase{std::numeric_limits<float>::infinity(), "Infinity"},
        FloatCase{-std::numeric_limits<float>::infinity(), "-Infinity"},
        FloatCase{std::numeric_limits<float>::quiet_NaN(), "NaN"}));

// The minimum counts digits and leaves out the sign, so -3 with two digits becomes "-03", three
// characters. It never shortens: 100 keeps its three digits.
TEST_F(NumberFormatTest, MinimumDigitsPadWithZerosAfterTheSign) {
  EXPECT_EQ(F::Integer(0, 2), "00");
  EXPECT_EQ(F::Integer(7, 2), "07");
  EXPECT_EQ(F::Integer(59, 2), "59");
  EXPECT_EQ(F::Integer(100, 2), "100");
  EXPECT_EQ(F::Integer(-3, 2), "-03");
}

TEST_F(NumberFormatTest, GermanCultureSwapsTheSeparators) {
  F::SetCurrentCulture(F::Culture::German());
  EXPECT_EQ(F::Grouped(1234567), "1.234.567");
  EXPECT_EQ(F::Grouped(-1500), "-1.500");
  EXPECT_EQ(F::Float(0.25f), "0,25");
  // The exponent form takes its decimal separator from the culture too, while the exponent part
  // stays the same.
  EXPECT_EQ(F::Float(12345678.0f), "1,234568E+07");
  EXPECT_EQ(F::Integer(1234567), "1234567") << "plain integers have no groups in any culture";
}

TEST_F(NumberFormatTest, ACultureWithItsOwnSignsIsUsedWhenPassed) {
  // Separators and signs are strings, not single characters: in UTF-8 the no-break space takes two
  // bytes and the minus sign three. Grouping has to count digits, not bytes, to get 1, 234 and
  // 567. The culture is passed to each call and never made current.
  F::Culture c = F::Culture::English();
  c.groupSeparator = "\u00a0";
  c.negativeSign = "\u2212";
  EXPECT_EQ(F::Grouped(-1234567, c), "\u22121\u00a0234\u00a0567");
  EXPECT_EQ(F::Integer(-5, c), "\u22125");
  EXPECT_EQ(F::Float(-0.5f, c), "\u22120.5");
}

TEST_F(NumberFormatTest, TheDefaultCultureComesBackAfterAReset) {
  F::SetCurrentCulture(F::Culture::German());
  // The reset is made inside the test so its effect can be read; TearDown then runs it a second
  // time, which must do no harm.
  engine::StaticState::ResetAll();
  EXPECT_EQ(F::CurrentCulture().name, "en-US");
  EXPECT_EQ(F::Grouped(1000), "1,000");
}

}  // namespace
