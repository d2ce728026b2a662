#pragma once
// The game's one-time transition pop-up, shown when the big hospital opens. It
// closes through its own control.
#include "src/framework/core/popups/PopUpBase.hpp"

class PopUpTransition : public PLCore::UI::PopUpBase {
  ENGINE_OBJECT(PopUpTransition, PLCore::UI::PopUpBase)
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpTransition";

  // Entry point for the pop-up's close control.
  void ClosePopUp() { Close(); }

  void Reflect(engine::ReflectVisitor& v) override;
};
