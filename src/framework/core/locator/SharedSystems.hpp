/*
 * Numbers the log channels. The values serve directly as indexes into DebugLog's flags and the
 * name table, so they run from 0 without gaps.
 */
#pragma once
// Channels of the framework's debug log.
#include <cstdint>

namespace PLCore {

class SharedSystems {
 public:
  enum Systems : int32_t {
    SERVER = 0, OS_MESSAGES = 1, INPUT = 2, RENDERING = 3, PHYSICS = 4, ANIMATION = 5, RESOURCES = 6,
    ANALYTICS = 7, SOCIAL = 8, AUDIO = 9, SCREEN_MANAGER = 10, POPUP_MANAGER = 11, LOCALISATION = 12,
    PURCHASES = 13, ADVERTS = 14, CLOUD = 15, CORE = 16, WEB_IMAGE = 17, SCENES = 18, TUTORIAL = 19,
    CAMERA = 20, UI = 21, PATTERNS = 22, SPLINES = 23, POOLS = 24, RANKINGS = 25, PALETTES = 26,
    NOTIFICATIONS = 27, SAVE_DATA = 28, USE_STATS = 29, DEVICE_SETTINGS = 30, GAME_SETTINGS = 31,
    PERMISSIONS = 32, TIMERS = 33, XPSYSTEM = 34, ECONOMY = 35, SCORE = 36, NETWORK_MANAGER = 37,
    GAMEPLAY = 38, PLAYER = 39, HAPTICS = 40,
    // One past the last channel: a count, not a channel. It sizes the name table and must grow
    // with each added channel.
    MAX_SYSTEMS = 41
  };
  static const char* Name(Systems system);
};

}  // namespace PLCore
