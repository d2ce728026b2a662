/*
 * Builds number text in two stages: the magnitude becomes plain digits without any culture, then
 * sign, decimal mark and group marks are added from the given culture. A float is first rounded to
 * digits and an exponent, and that exponent alone decides between fixed and scientific layout.
 */
#include "src/framework/core/format/NumberFormat.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace PLCore::Format {

namespace {

constexpr int kFloatSignificantDigits = 7;
// Exponents below this switch the general format to scientific notation (0.0001 stays fixed).
constexpr int kSmallestFixedExponent = -4;

// |value| without overflow for the most negative value.
uint64_t Magnitude(int64_t value) {
  // Unsigned subtraction wraps instead of overflowing: for -5 it gives 5, and for the most
  // negative value it gives 2^63, which int64_t cannot hold.
  return value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

std::string Digits(uint64_t magnitude) { return fmt::format("{}", magnitude); }

// The seven significant digits of |value| (trailing zeros dropped) and the decimal
// exponent of the first one, correctly rounded from the float's exact value.
struct Significand {
  std::string digits;
  int exponent = 0;
};

// For 1234.5 the text is "1.234500e+03", which leaves the digits "12345" and exponent 3.
Significand SevenDigits(float value) {
  // "d.dddddde±x": the double holds the float exactly, so this rounds only once.
  std::string text = fmt::format("{:.{}e}", std::fabs(static_cast<double>(value)), kFloatSignificantDigits - 1);
  std::size_t e = text.find('e');
  Significand s;
  // atoi reads the sign too, so "+03" gives 3 and "-05" gives -5.
  s.exponent = std::atoi(text.c_str() + e + 1);
  s.digits.reserve(kFloatSignificantDigits);
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') s.digits.push_back(text[i]);
  while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
  return s;
}

std::string FixedNotation(const Significand& s, const Culture& culture) {
  const std::string& d = s.digits;
  const int count = static_cast<int>(d.size());
  std::string out;
  // Digits "5" with exponent -2 need one zero after the decimal mark, giving "0.05".
  if (s.exponent < 0) {
    out = "0" + culture.decimalSeparator;
    out.append(static_cast<std::size_t>(-s.exponent - 1), '0');
    out += d;
    return out;
  }
  const int integerDigits = s.exponent + 1;
  // Puts back the zeros SevenDigits dropped: digits "12" with exponent 3 need four integer digits,
  // giving "1200".
  if (count <= integerDigits) {
    out = d;
    out.append(static_cast<std::size_t>(integerDigits - count), '0');
    return out;
  }
  // Digits "12345" with exponent 1 split after two digits, giving "12.345".
  out = d.substr(0, static_cast<std::size_t>(integerDigits));
  out += culture.decimalSeparator;
  out += d.substr(static_cast<std::size_t>(integerDigits));
  return out;
}

std::string ScientificNotation(const Significand& s, const Culture& culture) {
  std::string out(1, s.digits[0]);
  if (s.digits.size() > 1) {
    out += culture.decimalSeparator;
    out += s.digits.substr(1);
  }
  // The sign is written here, so the exponent follows as an absolute value of at least two digits:
  // "15" with exponent -5 gives "1.5E-05".
  out += s.exponent < 0 ? "E-" : "E+";
  out += fmt::format("{:02}", std::abs(s.exponent));
  return out;
}

}  // namespace

std::string Integer(int64_t value, const Culture& culture) { return Integer(value, 1, culture); }

std::string Integer(int64_t value, int minimumDigits, const Culture& culture) {
  std::string digits = Digits(Magnitude(value));
  // The sign does not count towards the minimum: -7 with a minimum of 2 gives "-07".
  if (static_cast<int>(digits.size()) < minimumDigits)
    digits.insert(0, static_cast<std::size_t>(minimumDigits) - digits.size(), '0');
  return value < 0 ? culture.negativeSign + digits : digits;
}

std::string Float(float value, const Culture& culture) {
  if (std::isnan(value)) return culture.notANumber;
  if (std::isinf(value)) return value > 0 ? culture.positiveInfinity : culture.negativeInfinity;
  // Negative zero reads "0", like every other zero.
  if (value == 0.0f) return "0";
  Significand s = SevenDigits(value);
  // Uses the exponent after rounding. The float nearest 0.0001 lies slightly below it, at about
  // 9.9999997e-05, but rounds to 1.000000e-04 and so stays fixed.
  const bool fixed = s.exponent >= kSmallestFixedExponent && s.exponent < kFloatSignificantDigits;
  std::string body = fixed ? FixedNotation(s, culture) : ScientificNotation(s, culture);
  return value < 0 ? culture.negativeSign + body : body;
}

std::string Grouped(int64_t value, const Culture& culture) {
  const std::string digits = Digits(Magnitude(value));
  std::string out = value < 0 ? culture.negativeSign : std::string();
  out.reserve(out.size() + digits.size() + (digits.size() / 3) * culture.groupSeparator.size());
  // The first group takes the one to three digits left over: 1234567 starts with "1", while 123456
  // starts with "123", so no separator ever comes first.
  const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, lead);
  for (std::size_t i = lead; i < digits.size(); i += 3) {
    out += culture.groupSeparator;
    out.append(digits, i, 3);
  }
  return out;
}

}  // namespace PLCore::Format
