/*
 * Turns a channel number into its printable name by a table lookup.
 */
#include "src/framework/core/locator/SharedSystems.hpp"

namespace PLCore {

const char* SharedSystems::Name(Systems system) {
  // The channel's value is the index, so the names must keep the order of the enum: HAPTICS, value
  // 40, is the last of 41 entries.
  static const char* const kNames[MAX_SYSTEMS] = {
      "SERVER", "OS_MESSAGES", "INPUT", "RENDERING", "PHYSICS", "ANIMATION", "RESOURCES", "ANALYTICS",
      "SOCIAL", "AUDIO", "SCREEN_MANAGER", "POPUP_MANAGER", "LOCALISATION", "PURCHASES", "ADVERTS", "CLOUD",
      "CORE", "WEB_IMAGE", "SCENES", "TUTORIAL", "CAMERA", "UI", "PATTERNS", "SPLINES", "POOLS", "RANKINGS",
      "PALETTES", "NOTIFICATIONS", "SAVE_DATA", "USE_STATS", "DEVICE_SETTINGS", "GAME_SETTINGS", "PERMISSIONS",
      "TIMERS", "XPSYSTEM", "ECONOMY", "SCORE", "NETWORK_MANAGER", "GAMEPLAY", "PLAYER", "HAPTICS"};
  // MAX_SYSTEMS itself is out of range and gives "UNKNOWN".
  return system >= 0 && system < MAX_SYSTEMS ? kNames[system] : "UNKNOWN";
}

}  // namespace PLCore
