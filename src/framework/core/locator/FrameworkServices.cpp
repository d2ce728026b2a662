/*
 * Relays low-memory warnings to listeners, answers language, region and reachability with fixed
 * values, and finds or creates the object that hosts shared routines. The storage permission is
 * the one answer asked of the platform.
 */
#include "src/framework/core/locator/FrameworkServices.hpp"

#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PlatformServices.hpp"

namespace PLCore {

ENGINE_REGISTER(AppDelegateLoudspeaker, "PLCore.AppDelegateLoudspeaker")
ENGINE_REGISTER(DeviceSettingsManager, "PLCore.DeviceSettingsManager")
ENGINE_REGISTER(SharedRoutineHost, "PLCore.SharedRoutineHost")

namespace {
// The event is static and would carry its listeners across a reset; initialising this constant
// registers the handler that drops them.
const bool kResetRegistered =
    (engine::StaticState::OnReset([] { AppDelegateLoudspeaker::OnRecievedMemoryWarning.Clear(); }), true);
}  // namespace

void AppDelegateLoudspeaker::RecievedMemoryWarning() {
  engine::Log::Warning("AppDelegateLoudspeaker", "memory warning received");
  if (OnRecievedMemoryWarning.HasListeners()) OnRecievedMemoryWarning.Invoke();
}

std::string DeviceSettingsManager::GetLanguageCode() const { return "en"; }
std::string DeviceSettingsManager::GetRegion() const { return "US"; }
bool DeviceSettingsManager::HasStoragePermission() const {
  return engine::platform::Android().HasUserAuthorizedPermission(STORAGE_PERMISSION);
}

int32_t LocalPushNotification::SendNotification(int64_t, const std::string&, const std::string&,
                                                const std::string&) {
  return -1;
}

bool NetworkSettingsManager::IsInternetReachable() const { return true; }

// The callback is neither kept nor called; only the counter moves.
void NetworkSettingsManager::CheckForConnectionToPlay(std::function<void()>) { ++m_playChecks; }

SharedRoutineHost* SharedRoutineHost::Get() {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  // Looking in the world first lets later calls share one host instead of adding another.
  if (auto* existing = world->FindFirstObjectOfType<SharedRoutineHost>()) return existing;
  engine::SceneObject* holder = world->CreateObject("SharedRoutineHost");
  // The host must outlast the scene in which it was first asked for.
  world->DontDestroyOnLoad(holder);
  return holder->AddComponent<SharedRoutineHost>();
}

}  // namespace PLCore
