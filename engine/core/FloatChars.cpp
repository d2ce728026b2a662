/*
 * Turns floating-point numbers into their shortest text and back. The portable writer takes the
 * shortest digits from fmt, splits them into digits and exponent, and lays them out again in fixed
 * or scientific form; the portable reader filters the text first, then lets strtof or strtod
 * convert it. Where the library defines __cpp_lib_to_chars, the public functions call the standard
 * ones, otherwise the portable pair.
 */
#include "engine/core/FloatChars.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

namespace {

// A finite number as its shortest significant digits (no leading or trailing
// zeros) and the decimal exponent of the first digit.
struct Decimal {
  bool negative = false;
  std::string digits;  // empty for zero
  int exponent = 0;
};

Decimal ShortestDecimal(double value) {
  // fmt's plain format is the shortest round-trip text, in fixed or exponent form.
  fmt::memory_buffer text;
  fmt::format_to(std::back_inserter(text), "{}", value);
  std::string_view s(text.data(), text.size());
  Decimal d;
  if (!s.empty() && s.front() == '-') {
    d.negative = true;
    s.remove_prefix(1);
  }
  int exponent10 = 0;
  if (const std::size_t e = s.find_first_of("eE"); e != std::string_view::npos) {
    exponent10 = std::atoi(std::string(s.substr(e + 1)).c_str());
    s = s.substr(0, e);
  }
  const std::size_t point = s.find('.');
  int beforePoint = static_cast<int>(point == std::string_view::npos ? s.size() : point);
  for (char c : s)
    if (c != '.') d.digits.push_back(c);
  std::size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  d.digits.erase(0, lead);
  // Each leading zero dropped moves the first digit one place to the right: "0.00015" has one
  // digit before the point and loses four zeros, which gives -3 here and an exponent of -4.
  // Trailing zeros can go without a correction, since the exponent belongs to the first digit.
  beforePoint -= static_cast<int>(lead);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.exponent = beforePoint + exponent10 - 1;
  return d;
}

// Copies no more than the room left, so a short buffer cuts the text and the returned end equals
// `last`.
char* Put(char* out, char* last, std::string_view text) {
  const std::size_t room = static_cast<std::size_t>(last - out);
  const std::size_t n = text.size() < room ? text.size() : room;
  std::memcpy(out, text.data(), n);
  return out + n;
}

std::string Scientific(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  if (d.digits.empty()) return out + "0e+00";
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  const int e = d.exponent;
  out += e < 0 ? "e-" : "e+";
  const int magnitude = e < 0 ? -e : e;
  // The exponent has at least two digits: 7 is written "07", while 100 stays as it is.
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

std::string Fixed(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  if (d.digits.empty()) return out + "0";
  const int n = static_cast<int>(d.digits.size());
  // No fraction is left, so zeros fill up to the units place: digits "15" with exponent 3 get two
  // zeros and become "1500".
  if (d.exponent >= n - 1) {
    out += d.digits;
    out.append(static_cast<std::size_t>(d.exponent - (n - 1)), '0');
  } else if (d.exponent >= 0) {
    // The point falls inside the digits: "1234" with exponent 1 becomes "12.34".
    out.append(d.digits, 0, static_cast<std::size_t>(d.exponent + 1));
    out += '.';
    out.append(d.digits, static_cast<std::size_t>(d.exponent + 1));
  } else {
    // The number is below one: "15" with exponent -4 gets three zeros after the point, "0.00015".
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += d.digits;
  }
  return out;
}

bool IsInfinityOrNan(std::string_view body) {
  std::string lower;
  for (char c : body) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  if (lower == "inf" || lower == "infinity" || lower == "nan") return true;
  // The size check refuses "nan()" with nothing between the parentheses.
  return lower.size() > 5 && lower.compare(0, 4, "nan(") == 0 && lower.back() == ')';
}

// What std::from_chars reads in its general format: an optional '-', then digits
// with '.' and an exponent, or infinity or NaN. strtod would also take a leading
// '+', spaces and hexadecimal, which it refuses.
bool IsFromCharsText(std::string_view text) {
  std::string_view body = text;
  if (!body.empty() && body.front() == '-') body.remove_prefix(1);
  if (body.empty()) return false;
  if (IsInfinityOrNan(body)) return true;
  bool digit = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '-' && c != '.' && c != 'e' && c != 'E' && c != '+') return false;
  }
  // The loop accepts signs anywhere, so a second leading one, as in "--1", is refused here. Other
  // misplaced characters stop the parser early and fail the end check in ParseWith.
  return digit && body.front() != '+' && body.front() != '-';
}

template <class T, class Parse>
bool ParseWith(std::string_view text, T& value, Parse parse) {
  if (!IsFromCharsText(text)) return false;
  // The C parsers need a terminating null, which a string_view does not promise.
  const std::string copy(text);
  // They set errno only on failure, so an older ERANGE would otherwise be taken for this call's.
  errno = 0;
  char* end = nullptr;
  const T parsed = parse(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  // strtod reports subnormal results as out of range too; only overflow and
  // underflow to zero are.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return false;
  // Written only on success; a failed read leaves the caller's number untouched.
  value = parsed;
  return true;
}

}  // namespace

char* PortableShortestChars(char* first, char* last, double value, std::chars_format format) {
  // Handled first because Decimal can only describe finite numbers. The sign of a NaN is dropped.
  if (!std::isfinite(value)) return Put(first, last, std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
  const Decimal d = ShortestDecimal(value);
  return Put(first, last, format == std::chars_format::fixed ? Fixed(d) : Scientific(d));
}

bool PortableParseFloatChars(std::string_view text, float& value) { return ParseWith(text, value, std::strtof); }

bool PortableParseFloatChars(std::string_view text, double& value) { return ParseWith(text, value, std::strtod); }

#if defined(__cpp_lib_to_chars)

char* ShortestChars(char* first, char* last, double value, std::chars_format format) {
  return std::to_chars(first, last, value, format).ptr;
}

template <class T>
static bool StandardParse(std::string_view text, T& value) {
  T parsed{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  // Text left over after a valid number, as in "1.5x", counts as a failure.
  if (ec != std::errc() || ptr != end) return false;
  value = parsed;
  return true;
}

bool ParseFloatChars(std::string_view text, float& value) { return StandardParse(text, value); }
bool ParseFloatChars(std::string_view text, double& value) { return StandardParse(text, value); }

#else

char* ShortestChars(char* first, char* last, double value, std::chars_format format) {
  return PortableShortestChars(first, last, value, format);
}
bool ParseFloatChars(std::string_view text, float& value) { return PortableParseFloatChars(text, value); }
bool ParseFloatChars(std::string_view text, double& value) { return PortableParseFloatChars(text, value); }

#endif

}  // namespace engine
