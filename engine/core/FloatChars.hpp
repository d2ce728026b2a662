#pragma once
// Shortest round-trip text of floating-point numbers, as std::to_chars and
// std::from_chars give it. The browser toolchain's standard library lacks their
// floating-point overloads; there these functions use an equivalent built on fmt's
// shortest formatting and strtod, elsewhere the standard ones.
#include <charconv>
#include <string_view>

namespace engine {

// The shortest text that reads back as exactly `value` (finite), in scientific form
// ("1.5e-07") or fixed form ("0.00015"); like std::to_chars(first, last, value, format).
// `last - first` must hold the text: 32 characters for scientific, and for fixed
// 32 plus the number's decimal exponent. Returns the end of the text.
char* ShortestChars(char* first, char* last, double value, std::chars_format format);
// Reads a whole decimal number (digits, '-', '.', exponent; no leading '+', no
// spaces); false when the text is not one or is out of the type's range.
bool ParseFloatChars(std::string_view text, float& value);
bool ParseFloatChars(std::string_view text, double& value);

// The equivalents themselves, built everywhere so that they are tested against
// the standard library's results.
char* PortableShortestChars(char* first, char* last, double value, std::chars_format format);
bool PortableParseFloatChars(std::string_view text, float& value);
bool PortableParseFloatChars(std::string_view text, double& value);

}  // namespace engine
