// The portable shortest-text conversions must agree with the standard library's,
// which the browser build lacks: same text out, same value back.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/FloatChars.hpp"

namespace {

// PortableShortestChars returns the end of the text, which bounds the string; no terminator is
// needed. The 400 characters leave room for the longest fixed forms, such as 5e-324 with its 324
// decimals.
std::string Portable(double value, std::chars_format format) {
  char buffer[400];
  return std::string(buffer, engine::PortableShortestChars(buffer, buffer + sizeof buffer, value, format));
}

// The error code is not looked at, since the buffer is large enough for any double in either form.
std::string Standard(double value, std::chars_format format) {
  char buffer[400];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, format).ptr);
}

TEST(FloatChars, ShortestTextMatchesTheStandardLibrary) {
  const double cases[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 1.0 / 3.0, 123.456, 1e-5, 1.5e-7, 9.999e-5,
                          1e14, 123456789012345.0, 99999999999999.98, 3.4028234663852886e38,
                          static_cast<double>(std::numeric_limits<float>::min()), 5e-324, 1.7976931348623157e308,
                          static_cast<double>(0.1f), 1234.5f, 2e9, -7.25e-3, 4.35, 1e21, 1e-300};
  for (double value : cases) {
    // Names the value in the failure output of the checks below.
    SCOPED_TRACE(Standard(value, std::chars_format::scientific));
    EXPECT_EQ(Portable(value, std::chars_format::scientific), Standard(value, std::chars_format::scientific));
    // The fixed form is the same below 1e15, the range its callers use.
    if (std::fabs(value) < 1e15 && std::fabs(value) >= 1e-20) {
      // Zeros fall under the lower bound too, so 0.0 and -0.0 are compared in the scientific form
      // alone.
      EXPECT_EQ(Portable(value, std::chars_format::fixed), Standard(value, std::chars_format::fixed));
    }
  }
}

TEST(FloatChars, RandomValuesMatchTheStandardLibraryAndReadBack) {
  std::mt19937_64 generator(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bits rather than random numbers spread the values over all exponents, subnormals
    // included. About one pattern in 2048 is an infinity or a NaN and is skipped.
    const uint64_t bits = generator();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string scientific = Portable(value, std::chars_format::scientific);
    ASSERT_EQ(scientific, Standard(value, std::chars_format::scientific));
    double back = 0;
    ASSERT_TRUE(engine::PortableParseFloatChars(scientific, back)) << scientific;
    ASSERT_EQ(back, value) << scientific;
    // Values from the range the save writer prints in fixed form.
    const double ordinary = std::ldexp(static_cast<double>(bits >> 11), -static_cast<int>(bits % 90));
    // The top 53 bits convert to a double exactly and are then scaled by 2^0 down to 2^-89. With
    // no scaling the value can reach about 9e15, and with the largest about 1.5e-11 at most, so
    // both bounds are needed.
    if (ordinary < 1e15 && ordinary > 1e-5) {
      ASSERT_EQ(Portable(ordinary, std::chars_format::fixed), Standard(ordinary, std::chars_format::fixed));
    }
  }
}

TEST(FloatChars, ReadingAcceptsWhatTheStandardLibraryAccepts) {
  struct Case {
    std::string_view text;
  };
  const Case cases[] = {{"0"}, {"-0"}, {"1.5"}, {"-2.25e3"}, {"1E-7"}, {"3.4028235e38"}, {"1e39"},
                        {"1e-50"}, {"+1"}, {""}, {"-"}, {"."}, {"1e"}, {"1.2.3"}, {"12abc"}, {" 1"},
                        {"inf"}, {"-Infinity"}, {"+inf"}, {"nan"}, {"nan(1)"}, {"nano"}, {"0x10"}, {"1e400"}, {"2.5e-310"},
                        {"1e-40"}, {"--1"}, {"1e+5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    // The same start value on both sides, which from_chars leaves alone when it fails.
    float portableFloat = -1, standardFloat = -1;
    const char* end = c.text.data() + c.text.size();
    auto f = std::from_chars(c.text.data(), end, standardFloat);
    // from_chars succeeds on a valid prefix: for "12abc" it reads 12 and stops at the a. Requiring
    // the end of the text turns that into a refusal, as the portable reader takes whole texts
    // only.
    const bool standardFloatOk = f.ec == std::errc() && f.ptr == end;
    EXPECT_EQ(engine::PortableParseFloatChars(c.text, portableFloat), standardFloatOk);
    // A NaN is unequal to itself, so for "nan" only the acceptance is compared.
    if (standardFloatOk && !std::isnan(standardFloat)) {
      EXPECT_EQ(portableFloat, standardFloat);
    }

    // Read again as a double because the ranges differ: "1e39" is too large for a float but a
    // plain double.
    double portableDouble = -1, standardDouble = -1;
    auto d = std::from_chars(c.text.data(), end, standardDouble);
    const bool standardDoubleOk = d.ec == std::errc() && d.ptr == end;
    EXPECT_EQ(engine::PortableParseFloatChars(c.text, portableDouble), standardDoubleOk);
    if (standardDoubleOk && !std::isnan(standardDouble)) {
      EXPECT_EQ(portableDouble, standardDouble);
    }
  }
}

}  // namespace
