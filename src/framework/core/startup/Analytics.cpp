/*
 * Sets a 60 frames per second target and starts the social and analytics SDKs. Activation is
 * reported from the callback given to the social SDK's Init and on each resume; ReportActivation
 * skips the report while that SDK is not initialized.
 */
#include "src/framework/core/startup/Analytics.hpp"

#include "engine/core/Time.hpp"
#include "engine/platform/PlatformServices.hpp"

namespace PLGameplay {

ENGINE_REGISTER(Analytics, "PLGameplay.Analytics")

void Analytics::Awake() {
  engine::Time::SetTargetFrameRate(60);
  engine::platform::Social().Init(&Analytics::ReportActivation);
}

void Analytics::Start() { engine::platform::Analytics().Initialize(); }

void Analytics::OnApplicationPause(bool pause) {
  if (!pause) ReportActivation();
}

void Analytics::ReportActivation() {
  auto& social = engine::platform::Social();
  if (social.IsInitialized()) social.ActivateApp();
}

}  // namespace PLGameplay
