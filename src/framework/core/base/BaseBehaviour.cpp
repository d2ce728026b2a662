/*
 * Passes each recorded key to the image service in the order added, then empties the list so a
 * repeated call cancels nothing.
 */
#include "src/framework/core/base/BaseBehaviour.hpp"

#include "src/framework/core/base/WebImageService.hpp"

namespace PLCore::Utils {

ENGINE_REGISTER_ABSTRACT(BaseBehaviour, "PLCore.Utils.BaseBehaviour")

void BaseBehaviour::OnDestroy() {
  for (const auto& key : m_imageRequests) WebImageService::CancelRequest(key);
  m_imageRequests.clear();
}

}  // namespace PLCore::Utils
