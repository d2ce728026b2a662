#pragma once
// A pressable control: a click (press and release over it) runs its click event,
// when it is enabled, active and interactable.
#include "engine/ui/Selectable.hpp"
#include "engine/ui/SerializedEvent.hpp"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(Button, Selectable)
 public:
  SerializedEvent& onClick() { return onClick_; }

  void OnPointerClick(PointerEventData& data) override;
  void Reflect(ReflectVisitor& v) override;

 private:
  SerializedEvent onClick_;
};

}  // namespace engine
