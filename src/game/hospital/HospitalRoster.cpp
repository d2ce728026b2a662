#include "src/game/hospital/HospitalRoster.hpp"

#include <utility>

namespace {
// Wiring between code modules, set once when the manager's code is linked in; it is
// not game state, so it is not part of the per-test static reset.
HospitalRoster::Locator& InstalledLocator() {
  static HospitalRoster::Locator locator;
  return locator;
}
}  // namespace

HospitalRoster::Locator HospitalRoster::SetLocator(Locator locator) {
  return std::exchange(InstalledLocator(), std::move(locator));
}

HospitalRoster* HospitalRoster::Find() {
  const Locator& locator = InstalledLocator();
  return locator ? locator() : nullptr;
}

engine::Color HospitalRoster::ColourOf(Doctor::Specialty specialty) {
  HospitalRoster* roster = Find();
  return roster ? roster->GetDrColour(specialty) : DEFAULT_COLOUR;
}
