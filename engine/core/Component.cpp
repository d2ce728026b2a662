#include "engine/core/Component.hpp"

#include "engine/core/SceneObject.hpp"

namespace engine {

ENGINE_REGISTER_ABSTRACT(Component, "Component")

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string none;
  return owner_ ? owner_->name() : none;
}

}  // namespace engine
