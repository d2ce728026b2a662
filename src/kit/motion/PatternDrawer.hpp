#pragma once
// Draws a straight guide line from start to end for each position movement of its object.
#include "engine/core/Asset.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/curves/AnimationCurve.hpp"
#include "engine/render/Material.hpp"

namespace PLGameplay {

class PatternMovement;

class PatternDrawer : public engine::Behaviour {
  ENGINE_OBJECT(PatternDrawer, engine::Behaviour)

  void Start() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  void DrawLine(const PatternMovement& movement);

  engine::Ref<engine::SceneObject> m_lineRenderTemplate;
  engine::AssetRef<engine::Material> m_lineMat;
  engine::AnimationCurve m_lineCurve;
};

}  // namespace PLGameplay
