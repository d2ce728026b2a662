/*
 * Puts saved values, device information, pop-ups and network checks behind one object. Single
 * values are forwarded in the .cpp, while lists and dictionaries are templates and so have their
 * bodies here. The getters at the end give the services themselves, and their callers must check
 * for null.
 */
#pragma once
// The core services through the service locator. Value operations read and write
// the save store and fall back to the given default when it is missing.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/framework/core/locator/FrameworkServices.hpp"
#include "src/framework/core/locator/UseStatsManager.hpp"
#include "src/framework/core/popups/CoreUI.hpp"
#include "src/framework/core/save/SaveDataManager.hpp"

namespace PLCore {

// Holds only pointers, so a copy works on the same services and the same saved values as the
// original.
class CoreAccess {
 public:
  CoreAccess(SaveData::SaveDataManager* saveDataManager, UseStatsManager* useStatsManager,
             DeviceSettingsManager* deviceSettingsManager, LocalPushNotification* localPushNotification,
             UI::CoreUI* coreUI, NetworkSettingsManager* networkSettingsManager);

  // The default comes before the subkey, so a read with a subkey must state both: GetInt("a", 0,
  // "b").
  int32_t GetInt(const std::string& bucketKey, int32_t defaultValue = 0, const std::string& subKey = {}) const;
  void SetInt(const std::string& bucketKey, int32_t value, const std::string& subKey = {});
  int64_t GetLong(const std::string& bucketKey, int64_t defaultValue = 0, const std::string& subKey = {}) const;
  void SetLong(const std::string& bucketKey, int64_t value, const std::string& subKey = {});
  // With two arguments the second is the default: GetString("a", "b") reads key "a" without a
  // subkey and may return "b".
  std::string GetString(const std::string& bucketKey, const std::string& defaultValue = {},
                        const std::string& subKey = {}) const;
  void SetString(const std::string& bucketKey, const std::string& value, const std::string& subKey = {});
  bool GetBool(const std::string& bucketKey, bool defaultValue = false, const std::string& subKey = {}) const;
  void SetBool(const std::string& bucketKey, bool value, const std::string& subKey = {});
  float GetFloat(const std::string& bucketKey, float defaultValue = 0.0f, const std::string& subKey = {}) const;
  void SetFloat(const std::string& bucketKey, float value, const std::string& subKey = {});

  // T cannot be deduced from the arguments, so callers name it, as in GetList<int32_t>("a"). The
  // list is returned by value, so edits to it reach the store only through SetList.
  template <class T>
  std::vector<T> GetList(const std::string& bucketKey, const std::string& subKey = {}) const {
    // No default can be given here: a missing save manager yields an empty list, which looks the
    // same as a stored empty one.
    return m_saveDataManager ? m_saveDataManager->GetList<T>(bucketKey, subKey) : std::vector<T>{};
  }
  template <class T>
  void SetList(const std::string& bucketKey, const std::vector<T>& list, const std::string& subKey = {}) {
    if (m_saveDataManager) m_saveDataManager->SetList<T>(bucketKey, list, subKey);
  }
  // Both K and V must be named by the caller. The result is a std::map, so it iterates in key
  // order, not in the order entries were added.
  template <class K, class V>
  std::map<K, V> GetDictionary(const std::string& bucketKey, const std::string& subKey = {}) const {
    return m_saveDataManager ? m_saveDataManager->GetDictionary<K, V>(bucketKey, subKey) : std::map<K, V>{};
  }
  template <class K, class V>
  void SetDictionary(const std::string& bucketKey, const std::map<K, V>& dict, const std::string& subKey = {}) {
    if (m_saveDataManager) m_saveDataManager->SetDictionary<K, V>(bucketKey, dict, subKey);
  }
  void DeleteKey(const std::string& bucketKey, const std::string& subKey = {});
  // Writes every changed bucket, then flushes the settings store.
  void SaveBucketData();

  UseStatsManager* GetUseStats() const { return m_useStatsManager; }
  std::optional<std::string> DeviceGetLanguageCode() const;
  std::optional<std::string> DeviceGetRegion() const;
  // Local notifications have no effect in this game.
  void CreateLocalPushNotification(int64_t /*inMilisecons*/, const std::string& /*title*/,
                                   const std::string& /*messageBody*/, const std::string& /*cancelKey*/) {}
  void ShowPopUpInfo(std::function<void()> closedCallback, const std::string& overrideBodyText = {});
  // Null when there is no core UI.
  engine::Canvas* GetCanvas() const;
  bool IsAirplaneMode() const;
  bool CheckForConnectionToPlay(std::function<void()> closedCallback);

  // Shares its name with the SaveData namespace. The qualified types below still resolve, because
  // lookup before "::" ignores functions.
  SaveData::SaveDataManager* SaveData() const { return m_saveDataManager; }
  UI::CoreUI* CoreUI() const { return m_coreUI; }
  LocalPushNotification* LocalNotifications() const { return m_localPushNotification; }

 private:
  // None of these services is owned: nothing here deletes them, so each must outlive this object.
  // They are set in the constructor and no method replaces them, so a service that was null then
  // stays null.
  SaveData::SaveDataManager* m_saveDataManager;
  UseStatsManager* m_useStatsManager;
  DeviceSettingsManager* m_deviceSettingsManager;
  LocalPushNotification* m_localPushNotification;
  UI::CoreUI* m_coreUI;
  NetworkSettingsManager* m_networkSettingsManager;
};

}  // namespace PLCore
