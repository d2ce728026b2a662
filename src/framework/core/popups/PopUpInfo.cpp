/*
 * Lets the opener put its own words into the body, and leaves the pop-up as it is when the
 * reference is unset.
 */
#include "src/framework/core/popups/PopUpInfo.hpp"

namespace PLCore::UI {

ENGINE_REGISTER(PopUpInfo, "PLCore.UI.PopUpInfo")

void PopUpInfo::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_bodyText", m_bodyText);
}

void PopUpInfo::Init(const std::string& bodyTextOverride) {
  engine::Text* body = m_bodyText.get();
  if (!bodyTextOverride.empty() && body) body->SetText(bodyTextOverride);
}

}  // namespace PLCore::UI
