/*
 * Keeps one process-wide list of cancelled keys in call order, duplicates included; it is emptied
 * by Reset or by a static-state reset.
 */
#include "src/framework/core/base/WebImageService.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"

namespace PLCore::Utils {

namespace {
std::vector<std::string>& Cancelled() {
  static std::vector<std::string> keys;
  static const bool registered = (engine::StaticState::OnReset([] { Cancelled().clear(); }), true);
  (void)registered;
  return keys;
}
}  // namespace

void WebImageService::CancelRequest(const std::string& key) {
  engine::Log::Debug("WebImage", "cancel request '{}'", key);
  Cancelled().push_back(key);
}

// The reference is to the live list, so later cancels and resets show through it.
const std::vector<std::string>& WebImageService::CancelledKeys() { return Cancelled(); }
void WebImageService::Reset() { Cancelled().clear(); }

}  // namespace PLCore::Utils
