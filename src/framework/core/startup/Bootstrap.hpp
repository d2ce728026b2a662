/*
 * Declares the object that holds the framework services for the life of the process. Services that
 * are plain objects are owned through unique_ptr, while those that are components belong to their
 * scene objects and are only referenced. The interface references and the object list come in
 * through Reflect and are consumed by Awake, so they have to be set before it runs.
 */
#pragma once
// The start-up object: creates every framework service in a fixed order, publishes
// them through the service locator, then activates the scene objects of its
// execution-order list one after the other, so every game behaviour wakes after
// all services exist. It forwards pause and quit to the services in order.
#include <memory>
#include <vector>

#include "src/framework/audio/AudioManager.hpp"
#include "src/framework/audio/HapticsManager.hpp"
#include "src/framework/core/base/BaseBehaviour.hpp"
#include "src/framework/core/locator/FrameworkServices.hpp"
#include "src/framework/core/locator/UseStatsManager.hpp"
#include "src/framework/core/popups/CoreUI.hpp"
#include "src/framework/core/save/SaveDataManager.hpp"

namespace PLCore::Interface {
// Only references to these interfaces are held here, so declarations are enough and their headers
// stay out of this one.
class CoreUIInterface;
class SaveDataInterface;
}  // namespace PLCore::Interface
namespace PLAudio::Interface {
class AudioInterface;
}

namespace PLCore {

class Bootstrap : public engine::Behaviour {
  ENGINE_OBJECT(Bootstrap, engine::Behaviour)
 public:
  // Settings key of an integer where 0 or no entry means the player was not asked yet. Changing
  // the text makes existing players be asked again.
  static constexpr const char* PERMISSIONS_ASKED_KEY = "permissions_asked";

  Bootstrap();
  ~Bootstrap() override;
  void Reflect(engine::ReflectVisitor& v) override;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Null until the first Awake and again after ResetForTests.
  static Bootstrap* Instance() { return s_instance.get(); }
  static void ResetForTests();
  // The getters lend their pointers: callers must not delete them, and they get null before Awake
  // has created the service.
  SaveData::SaveDataManager* GetSaveDataManager() const { return m_saveDataManager.get(); }
  PLAudio::AudioManager* GetAudioManager() const { return m_audioManager.get(); }
  PLHaptics::Haptics::HapticsManager* GetHapticsManager() const { return m_hapticsManager.get(); }

 private:
  void InitDebugger();
  void InitCore();
  void InitSaveData();
  void InitAppDelegateLoudspeaker();
  void InitDeviceSettingsManager();
  void InitLocalPushNotification();
  void InitCoreUI();
  void InitNetworkManager();
  void InitAudio();
  void InitHaptics();
  void InitSceneExecutionOrder();
  void AskAndroidPermissions();
  static void HandleRecievedMemoryWarning();

  engine::Ref<Interface::CoreUIInterface> m_coreUIInterface;
  engine::Ref<Interface::SaveDataInterface> m_saveDataInterface;
  engine::Ref<PLAudio::Interface::AudioInterface> m_audioInterface;
  // Activated from first to last, so reordering the entries changes which behaviours wake first.
  std::vector<engine::Ref<engine::SceneObject>> m_sceneExecutionOrder;

  static inline engine::Ref<Bootstrap> s_instance;
  // Members are destroyed in reverse order of declaration, so the use stats manager goes before
  // the save manager it was given. Keep this one declared first.
  std::unique_ptr<SaveData::SaveDataManager> m_saveDataManager;
  std::unique_ptr<UseStatsManager> m_useStatsManager;
  engine::Ref<AppDelegateLoudspeaker> m_appDelegateLoudspeaker;
  engine::Ref<DeviceSettingsManager> m_deviceSettingsManager;
  std::unique_ptr<LocalPushNotification> m_localPushNotification;
  std::unique_ptr<UI::CoreUI> m_coreUI;
  std::unique_ptr<NetworkSettingsManager> m_networkSettingsManager;
  std::unique_ptr<PLAudio::AudioManager> m_audioManager;
  engine::Ref<PLHaptics::Haptics::HapticsManager> m_hapticsManager;
  bool m_ownsServices = false;
  // Identifies the memory warning handler added in InitAppDelegateLoudspeaker, for removal in
  // OnDestroy.
  engine::EventToken m_memoryWarningToken;
};

}  // namespace PLCore
