#include "src/framework/core/popups/CoreUI.hpp"

#include "src/framework/core/popups/PopUpInfo.hpp"

namespace PLCore::UI {

void CoreUI::ShowInfoPopUp(std::function<void()> closedCallback, const std::string& overrideBodyText) {
  if (!m_delegate) return;
  // A template without a PopUpInfo opens nothing to put the text on.
  if (PopUpInfo* popup = PopUpBase::ShowPopup<PopUpInfo>(m_delegate->GetInfoPopUp(), std::move(closedCallback)))
    popup->Init(overrideBodyText);
}

}  // namespace PLCore::UI
