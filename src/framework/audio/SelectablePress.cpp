/*
 * Asks for the button press first and looks at the event system's selection only on a frame that
 * has one, returning null at the first condition that fails.
 */
#include "src/framework/audio/SelectablePress.hpp"

#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Selectable.hpp"

namespace PLAudio {

engine::SceneObject* SelectablePressedThisFrame() {
  if (!engine::Input::GetMouseButtonDown(0)) return nullptr;
  engine::EventSystem* eventSystem = engine::EventSystem::current();
  engine::SceneObject* selected = eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
  if (!selected || !selected->GetComponent<engine::Selectable>()) return nullptr;
  return selected;
}

}  // namespace PLAudio
