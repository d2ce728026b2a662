/*
 * Looks up the current culture's locale on each comparison, so a changed culture takes effect at
 * once.
 */
#include "src/framework/core/format/TextCollation.hpp"

#include <locale>

#include "src/framework/core/format/Culture.hpp"

namespace PLCore::Format {

int CompareText(std::string_view a, std::string_view b) {
  if (const std::locale* locale = CurrentCollationLocale()) {
    const auto& collate = std::use_facet<std::collate<char>>(*locale);
    return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
  }
  int byteOrder = a.compare(b);
  // compare promises only the sign of its result, so it is reduced to -1, 0 or 1, as std::collate
  // returns.
  return byteOrder < 0 ? -1 : (byteOrder > 0 ? 1 : 0);
}

bool TextOrderUsesLocale() { return CurrentCollationLocale() != nullptr; }

}  // namespace PLCore::Format
