/*
 * Reflects a sprite's fields and refuses to load one without a texture or with a negative rect
 * value.
 */
#include "engine/ui/Sprite.hpp"

namespace engine {

ENGINE_REGISTER(Sprite, "Engine.Sprite")

void Sprite::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("texture", texture_);
  v.Field("rect", rect_);
  v.Field("pivot", pivot_);
}

bool Sprite::OnLoaded(std::string* error) {
  if (texture_.empty()) {
    if (error) *error = "a sprite needs a \"texture\"";
    return false;
  }
  // Zero passes, so the default all-zero rect is accepted.
  if (rect_.x < 0 || rect_.y < 0 || rect_.z < 0 || rect_.w < 0) {
    if (error) *error = "a sprite's \"rect\" cannot have negative values";
    return false;
  }
  return true;
}

}  // namespace engine
