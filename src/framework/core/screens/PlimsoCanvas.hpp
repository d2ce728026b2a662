#pragma once
// Keeps a canvas's rectangle inside the device's safe area: the rectangle is
// stretched over its parent and, when the safe area starts above the bottom of the
// screen, its bottom and top edges are pulled in by the safe area's insets (each
// only when asked for). Runs before the first frame and whenever the rectangle's
// place in the canvas hierarchy changes.
#include "engine/core/Asset.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Sprite.hpp"

namespace PLCore::UI {

class PlimsoCanvas : public engine::Behaviour {
  ENGINE_OBJECT(PlimsoCanvas, engine::Behaviour)
 public:
  void UpdateSafeArea();
  // The canvas hierarchy above the rectangle changed (also noticed by itself).
  void OnCanvasHierarchyChanged() { UpdateSafeArea(); }

  engine::RectTransform* GetRect() const { return rect.get(); }

  void Reflect(engine::ReflectVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Canvas> m_canvas;
  engine::Ref<engine::Image> m_backgroundImage;
  engine::AssetRef<engine::Sprite> m_bgSprite;
  bool m_useTopSafeArea = false;
  bool m_useBottomSafeArea = false;
  engine::Ref<engine::RectTransform> rect;

  // Where the rectangle hung when the safe area was last applied.
  engine::Ref<engine::SceneObject> m_appliedParent;
  engine::Ref<engine::Canvas> m_appliedRootCanvas;
};

}  // namespace PLCore::UI
