#pragma once
// The framework's debug log: messages on named channels, each switchable, written
// to the engine log at debug level.
#include <string_view>
#include <vector>

#include "src/framework/core/locator/SharedSystems.hpp"

namespace PLCore::Debug {

class DebugLog {
 public:
  // Starts the log with every channel of the list switched on.
  static void Init(int32_t channelCount);
  static bool IsInitialised();
  static void SetChannelEnabled(SharedSystems::Systems channel, bool enabled);
  static void Write(SharedSystems::Systems channel, std::string_view message);
};

}  // namespace PLCore::Debug
