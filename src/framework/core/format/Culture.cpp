/*
 * Keeps the current culture and the collation locale resolved from it in one process-wide state.
 * SetCurrentCulture resolves the locale at once, while the initial English culture is resolved on
 * the first request for it.
 */
#include "src/framework/core/format/Culture.hpp"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"

namespace PLCore::Format {

namespace {

struct CultureState {
  Culture culture = Culture::English();
  // Empty both before resolving and after a failed lookup; the flag below tells the two apart, so
  // a failed lookup is not repeated for each comparison.
  std::optional<std::locale> collation;
  bool collationResolved = false;
};

CultureState& State() {
  static CultureState state;
  static const bool resetRegistered = (engine::StaticState::OnReset([] { state = CultureState{}; }), true);
  (void)resetRegistered;
  return state;
}

std::optional<std::locale> ResolveCollation(const Culture& culture) {
  if (culture.collation) return culture.collation;
  // Must return before the constructor below, since std::locale takes an empty name to mean the
  // environment's own locale.
  if (culture.collationLocale.empty()) return std::nullopt;
  try {
    return std::locale(culture.collationLocale);
  } catch (const std::runtime_error&) {
    // Not installed on this device: byte order stands in, which keeps sorting total and stable.
    engine::Log::Debug("Culture", "locale \"{}\" is not installed; texts are ordered by bytes",
                      culture.collationLocale);
    return std::nullopt;
  }
}

}  // namespace

Culture Culture::English() {
  Culture c;
  c.name = "en-US";
  c.groupSeparator = ",";
  c.decimalSeparator = ".";
  c.collationLocale = "en_US.UTF-8";
  return c;
}

Culture Culture::German() {
  Culture c;
  c.name = "de-DE";
  c.groupSeparator = ".";
  c.decimalSeparator = ",";
  c.collationLocale = "de_DE.UTF-8";
  return c;
}

const Culture& CurrentCulture() { return State().culture; }

void SetCurrentCulture(Culture culture) {
  CultureState& s = State();
  s.culture = std::move(culture);
  s.collation = ResolveCollation(s.culture);
  s.collationResolved = true;
}

const std::locale* CurrentCollationLocale() {
  CultureState& s = State();
  if (!s.collationResolved) {
    s.collation = ResolveCollation(s.culture);
    s.collationResolved = true;
  }
  // Points into the shared state, so do not keep it across SetCurrentCulture or a static-state
  // reset.
  return s.collation ? &*s.collation : nullptr;
}

}  // namespace PLCore::Format
