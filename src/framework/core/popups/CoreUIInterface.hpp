#pragma once
// The scene's pop-up configuration for the core UI service: the information and
// force-connection pop-up templates and the canvas that receives pop-ups.
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Canvas.hpp"
#include "src/framework/core/popups/CoreUI.hpp"

namespace PLCore::Interface {

class CoreUIInterface : public engine::Behaviour, public UI::CoreUI::IDelegate {
  ENGINE_OBJECT(CoreUIInterface, engine::Behaviour)
 public:
  engine::SceneObject* GetInfoPopUp() override { return m_templateInfoPopUp.get(); }
  engine::SceneObject* GetForceConnectionPopUp() override { return m_templateForceConnectionPopUp.get(); }
  engine::Canvas* GetCanvas() override { return m_canvas.get(); }

  // Configuration made in code (content sets the fields).
  void Configure(engine::SceneObject* infoPopUp, engine::SceneObject* forceConnectionPopUp, engine::Canvas* canvas);

  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Ref<engine::SceneObject> m_templateInfoPopUp;
  engine::Ref<engine::SceneObject> m_templateForceConnectionPopUp;
  engine::Ref<engine::Canvas> m_canvas;
};

}  // namespace PLCore::Interface
