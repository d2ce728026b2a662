#pragma once
// A control the player can press and select. When not interactable it still
// covers what lies behind it (its graphic catches the pointer) but it neither
// selects itself nor reacts; a press on it clears the selection. With the colour
// tint transition, the target graphic is tinted by the control's state at once
// (normal, pressed, selected, disabled); the graphic's own colour stays authored.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace engine {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  void Reflect(ReflectVisitor& v);
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  ENGINE_OBJECT(Selectable, Behaviour)
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  enum class State { Normal, Pressed, Selected, Disabled };

  bool interactable() const { return interactable_; }
  // Turning it off also gives up the selection.
  void SetInteractable(bool on);
  bool IsInteractable() const { return interactable_; }
  Transition transition() const { return transition_; }
  void SetTransition(Transition t);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c);
  // The graphic the transition tints; unset means the graphic on this object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);

  State currentState() const;
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(ReflectVisitor& v) override;

 protected:
  void ApplyTransition();

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> targetGraphic_;
  bool pointerDown_ = false;
  bool selected_ = false;
};

}  // namespace engine
