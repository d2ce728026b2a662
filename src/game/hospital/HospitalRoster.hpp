#pragma once
// What patients and doctors ask of the hospital manager: the body colour of a
// specialty and a place on the list of doctors on duty. The manager implements it
// and installs a locator that finds it (the scene singleton, created on demand);
// without a locator bodies keep the default colour and doctors stay unlisted.
#include <functional>

#include "engine/core/Math.hpp"
#include "src/game/hospital/Doctor.hpp"

class HospitalRoster {
 public:
  // Colour of a specialty that has no authored colour: opaque red.
  static constexpr engine::Color DEFAULT_COLOUR{1, 0, 0, 1};

  using Locator = std::function<HospitalRoster*()>;

  virtual engine::Color GetDrColour(Doctor::Specialty specialty) = 0;
  virtual void RegisterDoctor(Doctor* doctor) = 0;

  // Installs how the roster is found; returns the locator it replaces.
  static Locator SetLocator(Locator locator);
  // The roster on duty, or null when none can be found.
  static HospitalRoster* Find();
  // GetDrColour of the roster on duty, DEFAULT_COLOUR without one.
  static engine::Color ColourOf(Doctor::Specialty specialty);

 protected:
  ~HospitalRoster() = default;
};
