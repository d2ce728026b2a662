/*
 * Builds the framework services once and passes engine callbacks on to them. Awake claims
 * s_instance, creates the services, publishes them through Umbrella and only then activates the
 * listed scene objects. Start, pause, quit and destroy first compare s_instance with this object,
 * so a duplicate whose Awake returned early does nothing in them. The order inside Awake matters,
 * because later services receive pointers to earlier ones and the activated objects may look
 * services up.
 */
#include "src/framework/core/startup/Bootstrap.hpp"

#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PlatformServices.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/audio/AudioInterface.hpp"
#include "src/framework/core/base/CoreEvents.hpp"
#include "src/framework/core/locator/DebugLog.hpp"
#include "src/framework/core/locator/Umbrella.hpp"
#include "src/framework/core/popups/CoreUIInterface.hpp"
#include "src/framework/core/startup/SaveDataInterface.hpp"

namespace PLCore {

ENGINE_REGISTER(Bootstrap, "PLCore.Bootstrap")
ENGINE_REGISTER_ABSTRACT(Interface::SaveDataInterface, "PLCore.Interface.SaveDataInterface")

namespace {
// The constant exists for its initializer: the comma expression registers the reset callback
// during static initialization and then yields true.
const bool kResetRegistered = (engine::StaticState::OnReset([] { Bootstrap::ResetForTests(); }), true);
}  // namespace

// Clears the reference so that the next Bootstrap to wake passes the duplicate check and builds
// its own services.
void Bootstrap::ResetForTests() { s_instance.Reset(); }

// Constructor and destructor are defined here, where the interface types that the header only
// forward-declares are complete.
Bootstrap::Bootstrap() = default;
Bootstrap::~Bootstrap() = default;

void Bootstrap::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_coreUIInterface", m_coreUIInterface);
  v.Field("m_saveDataInterface", m_saveDataInterface);
  v.Field("m_audioInterface", m_audioInterface);
  v.Field("m_sceneExecutionOrder", m_sceneExecutionOrder, engine::Required);
}

void Bootstrap::Awake() {
  if (s_instance && s_instance.get() != this) {
    // Start-up runs once per process; a second start-up object removes itself.
    engine::World::Current()->Destroy(sceneObject());
    return;
  }
  // Claimed before any service is created, so code that runs during the steps below can already
  // reach this object through Instance().
  s_instance = engine::Ref<Bootstrap>(this);
  m_ownsServices = true;
  // The services live as long as this object does, so it has to survive scene changes.
  sceneObject()->world()->DontDestroyOnLoad(sceneObject());
  InitDebugger();
  InitCore();
  InitAudio();
  InitHaptics();
  // Must stay last: activating the objects lets their own start-up code run, and that may ask
  // Umbrella for any of the services above.
  InitSceneExecutionOrder();
}

void Bootstrap::InitDebugger() { Debug::DebugLog::Init(SharedSystems::MAX_SYSTEMS); }

void Bootstrap::InitCore() {
  InitSaveData();
  InitAppDelegateLoudspeaker();
  InitDeviceSettingsManager();
  InitLocalPushNotification();
  InitCoreUI();
  InitNetworkManager();
  // Umbrella receives plain pointers while ownership stays with this object. The call comes after
  // all the core steps because each pointer is read at this moment, and a service created later
  // would be passed as null.
  Umbrella::Instance().InitialiseCoreUmbrella(m_saveDataManager.get(), m_useStatsManager.get(),
                                              m_deviceSettingsManager.get(), m_localPushNotification.get(),
                                              m_coreUI.get(), m_networkSettingsManager.get());
}

void Bootstrap::InitSaveData() {
  m_saveDataManager = std::make_unique<SaveData::SaveDataManager>();
  // The save manager is initialised before the use stats manager, which receives it in Init.
  m_saveDataManager->Initialise(m_saveDataInterface.get());
  m_useStatsManager = std::make_unique<UseStatsManager>();
  m_useStatsManager->Init(m_saveDataManager.get());
}

void Bootstrap::InitAppDelegateLoudspeaker() {
  engine::World* world = sceneObject()->world();
  engine::SceneObject* holder = world->CreateObject("AppDelegateLoudspeaker");
  world->DontDestroyOnLoad(holder);
  auto* relay = holder->AddComponent<AppDelegateLoudspeaker>();
  relay->SetReadyForMessages();
  // The event is static and outlives this object, so the token is kept for OnDestroy to remove the
  // handler.
  m_memoryWarningToken = AppDelegateLoudspeaker::OnRecievedMemoryWarning.Add(&Bootstrap::HandleRecievedMemoryWarning);
  m_appDelegateLoudspeaker = engine::Ref<AppDelegateLoudspeaker>(relay);
}

void Bootstrap::HandleRecievedMemoryWarning() { engine::Resources::UnloadUnusedAssets(); }

void Bootstrap::InitDeviceSettingsManager() {
  engine::World* world = sceneObject()->world();
  // The holder is created beside this object, under the same parent, and is kept across scene
  // loads separately.
  engine::SceneObject* holder = world->CreateObject("DeviceSettingsManager", sceneObject()->parent());
  world->DontDestroyOnLoad(holder);
  m_deviceSettingsManager = engine::Ref<DeviceSettingsManager>(holder->AddComponent<DeviceSettingsManager>());
}

void Bootstrap::InitLocalPushNotification() {
  m_localPushNotification = std::make_unique<LocalPushNotification>();
  m_localPushNotification->Init();
}

void Bootstrap::InitCoreUI() {
  m_coreUI = std::make_unique<UI::CoreUI>();
  m_coreUI->Initialise(m_coreUIInterface.get());
}

void Bootstrap::InitNetworkManager() {
  m_networkSettingsManager = std::make_unique<NetworkSettingsManager>();
  // Uses the same interface object as the core UI.
  m_networkSettingsManager->Init(m_coreUIInterface.get());
}

void Bootstrap::InitAudio() {
  m_audioManager = std::make_unique<PLAudio::AudioManager>();
  m_audioManager->Initialise(m_audioInterface.get());
  Umbrella::Instance().InitialiseAudioUmbrella(m_audioManager.get());
}

void Bootstrap::InitHaptics() {
  engine::World* world = sceneObject()->world();
  engine::SceneObject* holder = world->CreateObject("Haptics", sceneObject()->parent());
  world->DontDestroyOnLoad(holder);
  auto* haptics = holder->AddComponent<PLHaptics::Haptics::HapticsManager>();
  haptics->Initialise();
  m_hapticsManager = engine::Ref<PLHaptics::Haptics::HapticsManager>(haptics);
  Umbrella::Instance().InitialiseHapticsUmbrella(haptics);
}

// The position in the list decides the wake order. Objects meant to wait for the services must be
// inactive in the scene until this point; empty entries are skipped.
void Bootstrap::InitSceneExecutionOrder() {
  for (const auto& object : m_sceneExecutionOrder)
    if (object) object->SetActive(true);
}

void Bootstrap::Start() {
  if (s_instance.get() == this) AskAndroidPermissions();
}

// Sends the storage permission request at most once per installation's stored settings, using a
// flag that is 0 until then.
void Bootstrap::AskAndroidPermissions() {
  auto& store = engine::SettingsStore::Instance();
  if (store.GetInt(PERMISSIONS_ASKED_KEY, 0) != 0) return;
  // Returns without setting the flag, so a player who later withdraws the permission can still be
  // asked on another start.
  if (m_deviceSettingsManager && m_deviceSettingsManager->HasStoragePermission()) return;
  // Stored before the request goes out, so the question is not repeated on the next start whatever
  // the answer.
  store.SetInt(PERMISSIONS_ASKED_KEY, 1);
  auto& android = engine::platform::Android();
  if (!android.HasUserAuthorizedPermission(DeviceSettingsManager::STORAGE_PERMISSION))
    android.RequestUserPermission(DeviceSettingsManager::STORAGE_PERMISSION);
}

// High-priority listeners run before the services and low-priority ones after them. Use stats come
// before save data, so whatever they hand to the save manager on a pause is there when it handles
// the same pause. The same order applies on resume, with `pause` false.
void Bootstrap::OnApplicationPause(bool pause) {
  if (s_instance.get() != this) return;
  Events::CoreEvents::SendHighPriorityPauseEvent(pause);
  if (m_useStatsManager) m_useStatsManager->DoOnAppPause(pause);
  if (m_saveDataManager) m_saveDataManager->DoOnAppPause(pause);
  if (m_localPushNotification) m_localPushNotification->DoOnAppPause(pause);
  Events::CoreEvents::SendLowPriorityPauseEvent(pause);
}

// Keeps the bracketing of the pause path, but of the services only the save manager is told about
// quitting.
void Bootstrap::OnApplicationQuit() {
  if (s_instance.get() != this) return;
  Events::CoreEvents::SendHighPriorityQuitEvent();
  if (m_saveDataManager) m_saveDataManager->DoOnAppQuit();
  Events::CoreEvents::SendLowPriorityQuitEvent();
}

void Bootstrap::OnDestroy() {
  if (s_instance.get() != this) return;
  // Only the static event needs undoing by hand; the services held by unique_ptr are released with
  // the members.
  AppDelegateLoudspeaker::OnRecievedMemoryWarning.Remove(m_memoryWarningToken);
}

}  // namespace PLCore
