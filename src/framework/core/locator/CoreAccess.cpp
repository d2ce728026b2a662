/*
 * Forwards calls to services held as plain pointers and checks each pointer before using it. With
 * a service missing, a write does nothing and a read gives the caller's default, null, false or an
 * empty optional. Values go to the save manager under a key and a subkey, and SaveBucketData then
 * asks for them to be written out.
 */
#include "src/framework/core/locator/CoreAccess.hpp"

#include <fmt/format.h>

#include "engine/storage/SettingsStore.hpp"

namespace PLCore {

CoreAccess::CoreAccess(SaveData::SaveDataManager* saveDataManager, UseStatsManager* useStatsManager,
                       DeviceSettingsManager* deviceSettingsManager, LocalPushNotification* localPushNotification,
                       UI::CoreUI* coreUI, NetworkSettingsManager* networkSettingsManager)
    : m_saveDataManager(saveDataManager),
      m_useStatsManager(useStatsManager),
      m_deviceSettingsManager(deviceSettingsManager),
      m_localPushNotification(localPushNotification),
      m_coreUI(coreUI),
      m_networkSettingsManager(networkSettingsManager) {}

int32_t CoreAccess::GetInt(const std::string& key, int32_t defaultValue, const std::string& subKey) const {
  return m_saveDataManager ? m_saveDataManager->GetIntInternal(key, subKey, defaultValue) : defaultValue;
}
void CoreAccess::SetInt(const std::string& key, int32_t value, const std::string& subKey) {
  // Without a save manager the value is dropped silently, and a later GetInt returns its own
  // default.
  if (m_saveDataManager) m_saveDataManager->SetIntInternal(key, subKey, value);
}
int64_t CoreAccess::GetLong(const std::string& key, int64_t defaultValue, const std::string& subKey) const {
  return m_saveDataManager ? m_saveDataManager->GetLongInternal(key, subKey, defaultValue) : defaultValue;
}
void CoreAccess::SetLong(const std::string& key, int64_t value, const std::string& subKey) {
  // Stored as decimal text, not as a number: 5000000000 becomes the string "5000000000". Read it
  // back with GetLong.
  if (m_saveDataManager) m_saveDataManager->SetValue(key, subKey, SaveData::SaveValue(fmt::format("{}", value)));
}
std::string CoreAccess::GetString(const std::string& key, const std::string& defaultValue,
                                  const std::string& subKey) const {
  // The manager takes the subkey before the default, the reverse of this method. Both are strings
  // here, so swapping them would still compile.
  return m_saveDataManager ? m_saveDataManager->GetStringInternal(key, subKey, defaultValue) : defaultValue;
}
void CoreAccess::SetString(const std::string& key, const std::string& value, const std::string& subKey) {
  if (m_saveDataManager) m_saveDataManager->SetValue(key, subKey, SaveData::SaveValue(value));
}
bool CoreAccess::GetBool(const std::string& key, bool defaultValue, const std::string& subKey) const {
  return m_saveDataManager ? m_saveDataManager->GetBoolInternal(key, subKey, defaultValue) : defaultValue;
}
void CoreAccess::SetBool(const std::string& key, bool value, const std::string& subKey) {
  if (m_saveDataManager) m_saveDataManager->SetBoolInternal(key, subKey, value);
}
float CoreAccess::GetFloat(const std::string& key, float defaultValue, const std::string& subKey) const {
  return m_saveDataManager ? m_saveDataManager->GetFloatInternal(key, subKey, defaultValue) : defaultValue;
}
void CoreAccess::SetFloat(const std::string& key, float value, const std::string& subKey) {
  if (m_saveDataManager) m_saveDataManager->SetFloatInternal(key, subKey, value);
}
void CoreAccess::DeleteKey(const std::string& key, const std::string& subKey) {
  if (m_saveDataManager) m_saveDataManager->DeleteKeyInternal(key, subKey);
}

void CoreAccess::SaveBucketData() {
  // With no save manager the settings store is not saved either.
  if (!m_saveDataManager) return;
  m_saveDataManager->SaveToDisk();
  // Comes second, so anything put into the settings store during SaveToDisk is included.
  engine::SettingsStore::Instance().Save();
}

std::optional<std::string> CoreAccess::DeviceGetLanguageCode() const {
  // An empty optional rather than an empty string, so callers must handle the case of no known
  // language.
  if (!m_deviceSettingsManager) return std::nullopt;
  return m_deviceSettingsManager->GetLanguageCode();
}
std::optional<std::string> CoreAccess::DeviceGetRegion() const {
  if (!m_deviceSettingsManager) return std::nullopt;
  return m_deviceSettingsManager->GetRegion();
}

void CoreAccess::ShowPopUpInfo(std::function<void()> closedCallback, const std::string& overrideBodyText) {
  // Without a UI the callback is discarded and never runs, so a caller must not rely on it alone
  // to continue.
  if (m_coreUI) m_coreUI->ShowInfoPopUp(std::move(closedCallback), overrideBodyText);
}
engine::Canvas* CoreAccess::GetCanvas() const { return m_coreUI ? m_coreUI->GetCanvas() : nullptr; }

bool CoreAccess::IsAirplaneMode() const {
  // Derived from reachability, not from a device setting: any loss of the connection reads as
  // true. A missing manager reads as false, as if online.
  return m_networkSettingsManager ? !m_networkSettingsManager->IsInternetReachable() : false;
}

bool CoreAccess::CheckForConnectionToPlay(std::function<void()> closedCallback) {
  // The callback is handed to the manager, or dropped when there is none. The return value is true
  // either way, so it says nothing about the connection.
  if (m_networkSettingsManager) m_networkSettingsManager->CheckForConnectionToPlay(std::move(closedCallback));
  return true;
}

}  // namespace PLCore
