#pragma once
// How a surface is drawn: a colour, an optional texture (resource path) and the
// name of the shader program the renderer uses. Materials are assets, shared by
// every renderer that names them; a renderer that needs its own colour asks for
// its own copy (Renderer::material()).
// JSON: {"type": "Engine.Material", "fields": {"m_color": "#FF0000", "m_texture": "",
//        "m_shader": "Standard"}}
#include <memory>
#include <string>

#include "engine/core/Asset.hpp"

namespace engine {

class Material : public Asset {
  ENGINE_OBJECT(Material, Asset)
 public:
  static constexpr const char* kDefaultShader = "Standard";

  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  // Resource path of the texture; empty when untextured.
  const std::string& texture() const { return m_texture; }
  void SetTexture(std::string path) { m_texture = std::move(path); }
  bool HasTexture() const { return !m_texture.empty(); }
  const std::string& shader() const { return m_shader; }
  void SetShader(std::string name) { m_shader = std::move(name); }

  // An independent material with the same values (no resource path: it was not loaded).
  std::shared_ptr<Material> Clone() const;

  void Reflect(ReflectVisitor& v) override;
  bool OnLoaded(std::string* error) override;

 private:
  Color m_color = Color::White();
  std::string m_texture;
  std::string m_shader = kDefaultShader;
};

}  // namespace engine
