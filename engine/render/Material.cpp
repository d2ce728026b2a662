/*
 * Copies materials, names their fields for reflection and refuses a loaded one whose shader name
 * is empty.
 */
#include "engine/render/Material.hpp"

namespace engine {

ENGINE_REGISTER(Material, "Engine.Material")

std::shared_ptr<Material> Material::Clone() const {
  // Values are copied one by one, so a new field needs a line here too, or clones keep its
  // default.
  auto copy = std::make_shared<Material>();
  copy->m_color = m_color;
  copy->m_texture = m_texture;
  copy->m_shader = m_shader;
  return copy;
}

void Material::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_color", m_color);
  v.Field("m_texture", m_texture);
  v.Field("m_shader", m_shader);
}

bool Material::OnLoaded(std::string* error) {
  if (m_shader.empty()) {
    if (error) *error = "a material needs a shader name (\"m_shader\")";
    return false;
  }
  return true;
}

}  // namespace engine
