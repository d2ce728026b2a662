/*
 * Registers the pop-up with the engine and exposes ClosePopUp by name.
 */
#include "src/framework/core/popups/PopUpTransition.hpp"

ENGINE_REGISTER(PopUpTransition, "PopUpTransition")

void PopUpTransition::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Method("ClosePopUp", &PopUpTransition::ClosePopUp);
}
