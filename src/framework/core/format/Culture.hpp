#pragma once
// The device culture: the symbols numbers are written with and the locale whose
// collation gives the text order. One culture is current for the whole process;
// it starts as English and the platform (or a test) may replace it.
#include <locale>
#include <optional>
#include <string>

namespace PLCore::Format {

struct Culture {
  std::string name;
  std::string groupSeparator;
  std::string decimalSeparator;
  std::string negativeSign = "-";
  std::string positiveInfinity = "Infinity";
  std::string negativeInfinity = "-Infinity";
  std::string notANumber = "NaN";
  // C++ locale name whose std::collate gives the text order, such as "de_DE.UTF-8".
  std::string collationLocale;
  // A ready locale used instead of looking `collationLocale` up (custom collations).
  std::optional<std::locale> collation;

  static Culture English();
  static Culture German();
};

const Culture& CurrentCulture();
// Replaces the current culture and resolves its collation locale once.
void SetCurrentCulture(Culture culture);

// The locale that orders texts in the current culture, or null when its locale is
// not installed (texts are then ordered by their bytes, see TextCollation.hpp).
const std::locale* CurrentCollationLocale();

}  // namespace PLCore::Format
