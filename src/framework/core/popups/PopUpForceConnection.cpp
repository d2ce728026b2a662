#include "src/framework/core/popups/PopUpForceConnection.hpp"

#include "engine/core/Time.hpp"
#include "src/framework/core/locator/Umbrella.hpp"

namespace PLCore::UI {

ENGINE_REGISTER(PopUpForceConnection, "PLCore.UI.PopUpForceConnection")

void PopUpForceConnection::Update() {
  m_timer -= engine::Time::deltaTime();
  if (m_timer > 0) return;
  // Without the core services nothing reports the device offline, as with them missing inside.
  const CoreAccess* core = Umbrella::Instance().Core();
  const bool offline = core && core->IsAirplaneMode();
  if (!offline) Close();
  m_timer = CHECK_TIME;
}

}  // namespace PLCore::UI
