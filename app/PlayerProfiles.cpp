/*
 * Holds a fixed table of player kinds, built on first use, and answers from it: it copies one
 * kind's numbers into a set of options, or lists names and descriptions for help texts. A row
 * added to the table shows up in all of these.
 */
#include "app/PlayerProfiles.hpp"

#include <fmt/format.h>

namespace app {

const std::vector<PlayerProfile>& PlayerProfiles() {
  static const std::vector<PlayerProfile> profiles = {
      {"idle", 0.0f, 0.0f, 1.5f, 6.0f, "never taps; looks in now and then to buy"},
      {"casual", 1.5f, 0.4f, 0.5f, 2.0f, "taps 1.5 times a second, unevenly; reacts within 0.5-2 s"},
      {"engaged", 4.0f, 0.25f, 0.25f, 0.8f, "taps 4 times a second; reacts within 0.25-0.8 s"},
  };
  return profiles;
}

// Only the four timing fields change; policy, level-up and seed keep their values, and an unknown
// name changes nothing.
bool ApplyProfile(const std::string& name, PlayerOptions& options) {
  for (const PlayerProfile& p : PlayerProfiles())
    if (name == p.name) {
      options.tapsPerSecond = p.tapsPerSecond;
      options.tapJitter = p.tapJitter;
      options.reactionMin = p.reactionMin;
      options.reactionMax = p.reactionMax;
      return true;
    }
  return false;
}

std::string ProfileNames() {
  std::string names;
  for (const PlayerProfile& p : PlayerProfiles()) names += (names.empty() ? "" : "|") + std::string(p.name);
  return names;
}

std::string ProfileHelp() {
  std::string help;
  for (const PlayerProfile& p : PlayerProfiles()) help += fmt::format("  {:<10} {}\n", p.name, p.about);
  return help;
}

}  // namespace app
