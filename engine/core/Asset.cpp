/*
 * Registers Asset with the type system as an abstract type.
 */
#include "engine/core/Asset.hpp"

namespace engine {

ENGINE_REGISTER_ABSTRACT(Asset, "Asset")

}  // namespace engine
