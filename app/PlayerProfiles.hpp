#pragma once
// What the scripted player does and how human its timing is, and the named kinds
// of player (profiles) that set it.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct PlayerOptions {
  float tapsPerSecond = 4.0f;
  enum class Policy { Cheapest, None } policy = Policy::Cheapest;
  bool pressLevelUp = true;
  // Each gap between taps is the mean gap times a factor drawn from
  // [1 - tapJitter, 1 + tapJitter] (most often near 1).
  float tapJitter = 0;
  // Seconds from something becoming possible (an upgrade affordable, the level-up
  // button shown) to the press, drawn from [reactionMin, reactionMax].
  float reactionMin = 0;
  float reactionMax = 0;
  uint32_t seed = 1;
};

// A kind of player: the taps per second and human timing it brings.
struct PlayerProfile {
  const char* name;
  float tapsPerSecond;
  float tapJitter;
  float reactionMin, reactionMax;
  const char* about;
};
const std::vector<PlayerProfile>& PlayerProfiles();
// Sets the options of the named profile; false when there is none of that name.
bool ApplyProfile(const std::string& name, PlayerOptions& options);
std::string ProfileNames();  // "idle|casual|engaged"
std::string ProfileHelp();   // one line per profile

}  // namespace app
