#pragma once
// Base of the framework's behaviours: on destruction it cancels the web-image
// downloads it started. Subclasses that override OnDestroy call it first.
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"

namespace PLCore::Utils {

class BaseBehaviour : public engine::Behaviour {
  ENGINE_OBJECT(BaseBehaviour, engine::Behaviour)
 public:
  void OnDestroy() override;
  void AddImageRequest(std::string key) { m_imageRequests.push_back(std::move(key)); }
  const std::vector<std::string>& ImageRequests() const { return m_imageRequests; }

 protected:
  std::vector<std::string> m_imageRequests;
};

}  // namespace PLCore::Utils
