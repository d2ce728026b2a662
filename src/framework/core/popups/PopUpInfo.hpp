#pragma once
// The framework's information pop-up: a body text that the opener may replace.
#include <string>

#include "engine/ui/Text.hpp"
#include "src/framework/core/popups/PopUpBase.hpp"

namespace PLCore::UI {

class PopUpInfo : public PopUpBase {
  ENGINE_OBJECT(PopUpInfo, PopUpBase)
 public:
  // A non-empty text replaces the body; an empty one keeps the template's text.
  void Init(const std::string& bodyTextOverride);
  engine::Text* GetBodyText() const { return m_bodyText.get(); }

  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Ref<engine::Text> m_bodyText;
};

}  // namespace PLCore::UI
