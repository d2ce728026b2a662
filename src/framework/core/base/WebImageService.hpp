#pragma once
// The framework's web-image downloads. This game downloads no images; the service
// only tracks the keys it was asked to cancel, so behaviours can clean up.
#include <string>
#include <vector>

namespace PLCore::Utils {

class WebImageService {
 public:
  static void CancelRequest(const std::string& key);
  // Keys cancelled so far (for tests and diagnostics).
  static const std::vector<std::string>& CancelledKeys();
  static void Reset();
};

}  // namespace PLCore::Utils
