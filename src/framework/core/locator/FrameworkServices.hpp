#pragma once
// The small framework services created at start-up and reached only through the
// service locator: the platform-event relay, device settings, local notifications
// and network settings.
#include <functional>
#include <string>

#include "engine/core/Event.hpp"
#include "src/framework/core/base/BaseBehaviour.hpp"
#include "src/framework/core/popups/CoreUI.hpp"

namespace PLCore {

// Relays platform messages (such as low memory) to the framework.
class AppDelegateLoudspeaker : public Utils::BaseBehaviour {
  ENGINE_OBJECT(AppDelegateLoudspeaker, Utils::BaseBehaviour)
 public:
  static inline engine::Event<> OnRecievedMemoryWarning;
  void SetReadyForMessages() { m_ready = true; }
  bool IsReady() const { return m_ready; }
  // Entry point for the platform: the system is low on memory.
  void RecievedMemoryWarning();

 private:
  bool m_ready = false;
};

// The device's language, region and storage permission.
class DeviceSettingsManager : public Utils::BaseBehaviour {
  ENGINE_OBJECT(DeviceSettingsManager, Utils::BaseBehaviour)
 public:
  static constexpr const char* STORAGE_PERMISSION = "android.permission.WRITE_EXTERNAL_STORAGE";
  std::string GetLanguageCode() const;
  std::string GetRegion() const;
  bool HasStoragePermission() const;
};

// Local notifications; none of them has an effect in this game.
class LocalPushNotification {
 public:
  void Init() {}
  void DoOnAppPause(bool) {}
  // Returns the notification id; -1 because nothing is scheduled here.
  int32_t SendNotification(int64_t inMilliseconds, const std::string& title, const std::string& body,
                           const std::string& cancelKey);
};

// Network reachability and the play check.
class NetworkSettingsManager {
 public:
  void Init(UI::CoreUI::IDelegate* del) { m_delegate = del; }
  bool IsInternetReachable() const;
  // Runs the play check; this game opens no pop-up for it.
  void CheckForConnectionToPlay(std::function<void()> closedCallback);
  int32_t PlayChecks() const { return m_playChecks; }

 private:
  UI::CoreUI::IDelegate* m_delegate = nullptr;
  int32_t m_playChecks = 0;
};

// A persistent object that runs framework routines not tied to any caller's object.
class SharedRoutineHost : public Utils::BaseBehaviour {
  ENGINE_OBJECT(SharedRoutineHost, Utils::BaseBehaviour)
 public:
  static SharedRoutineHost* Get();
};

}  // namespace PLCore
