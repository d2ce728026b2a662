/*
 * Answers a component's name from its owner, or a shared empty string without one.
 */
#include "engine/core/Component.hpp"

#include "engine/core/SceneObject.hpp"

namespace engine {

ENGINE_REGISTER_ABSTRACT(Component, "Component")

const std::string& Component::name() const {
  static const std::string none;
  return owner_ ? owner_->name() : none;
}

}  // namespace engine
