#pragma once
// The one place numbers become label text. Every function writes with the given
// culture's symbols (by default the current one):
//   Integer    plain base-10 digits, a leading negative sign ("-1234")
//   Integer    with a minimum digit count, zero-padded, like the "00" pattern ("07")
//   Float      the general format with at most 7 significant digits, no trailing
//              zeros, scientific from exponent 7 up or below -4 ("0.1333333", "1.234568E+07")
//   Grouped    the "{0:n0}" pattern: digit groups of three, no decimals ("1,234,567")
#include <cstdint>
#include <string>

#include "src/framework/core/format/Culture.hpp"

namespace PLCore::Format {

std::string Integer(int64_t value, const Culture& culture = CurrentCulture());
std::string Integer(int64_t value, int minimumDigits, const Culture& culture = CurrentCulture());
std::string Float(float value, const Culture& culture = CurrentCulture());
std::string Grouped(int64_t value, const Culture& culture = CurrentCulture());

}  // namespace PLCore::Format
