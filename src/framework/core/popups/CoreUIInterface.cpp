/*
 * Fills the template and canvas references that the core UI service reads through its delegate
 * interface, from content by Reflect or from code by Configure.
 */
#include "src/framework/core/popups/CoreUIInterface.hpp"

namespace PLCore::Interface {

ENGINE_REGISTER(CoreUIInterface, "PLCore.Interface.CoreUIInterface")

void CoreUIInterface::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  // Content refers to these fields by the quoted names, so they must match it.
  v.Field("m_templateInfoPopUp", m_templateInfoPopUp);
  v.Field("m_templateForceConnectionPopUp", m_templateForceConnectionPopUp);
  v.Field("m_canvas", m_canvas);
}

void CoreUIInterface::Configure(engine::SceneObject* infoPopUp, engine::SceneObject* forceConnectionPopUp,
                                engine::Canvas* canvas) {
  m_templateInfoPopUp = infoPopUp;
  m_templateForceConnectionPopUp = forceConnectionPopUp;
  m_canvas = canvas;
}

}  // namespace PLCore::Interface
