#pragma once
// The framework's persistent key/value store. Values live in memory in buckets;
// each bucket is one settings-store entry, written when the app pauses or quits
// (or on Save) and only when it changed. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/framework/core/save/BucketBase.hpp"
#include "src/framework/core/save/RecordJson.hpp"
#include "src/framework/core/save/SaveValue.hpp"

namespace PLCore::SaveData {

class SaveDataManager {
 public:
  using BucketList = std::vector<std::unique_ptr<BucketBase>>;

  // Supplies a project's own buckets on top of the framework's.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    // Appends the project's buckets to `buckets`.
    virtual void CreateProjectBuckets(BucketList& buckets) = 0;
  };

  SaveDataManager();
  virtual ~SaveDataManager();
  SaveDataManager(const SaveDataManager&) = delete;
  SaveDataManager& operator=(const SaveDataManager&) = delete;

  // Creates the buckets (the delegate may be null), registers their value keys and
  // loads each from the settings store. A value key registered by two buckets is
  // logged and stops the set-up: returns false and the store keeps no bucket, so
  // nothing it holds is read, changed or overwritten.
  bool Initialise(IDelegate* del);

  virtual bool WantsServerTransfer() const { return false; }
  virtual void CreateBuckets();
  virtual void TransferAnyDataBetweenBuckets();

  // Reads by value key plus optional sub-key; `key` alone picks the bucket. An
  // absent value falls back to the settings store's entry under `key` (not for longs).
  int32_t GetIntInternal(std::string_view key, std::string_view subKey, int32_t defaultValue) const;
  bool GetBoolInternal(std::string_view key, std::string_view subKey, bool defaultValue) const;
  float GetFloatInternal(std::string_view key, std::string_view subKey, float defaultValue) const;
  std::string GetStringInternal(std::string_view key, std::string_view subKey, std::string_view defaultValue) const;
  int64_t GetLongInternal(std::string_view key, std::string_view subKey, int64_t defaultValue) const;
  void SetIntInternal(std::string_view key, std::string_view subKey, int32_t value);
  void SetBoolInternal(std::string_view key, std::string_view subKey, bool value);
  void SetFloatInternal(std::string_view key, std::string_view subKey, float value);
  void SetStringInternal(std::string_view key, std::string_view subKey, std::string_view value);
  void SetLongInternal(std::string_view key, std::string_view subKey, int64_t value);
  // Stores `value` under key + subKey in the bucket of `key`; ignored when no bucket has `key`.
  void SetValue(std::string_view key, std::string_view subKey, SaveValue value);

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0, std::string_view subKey = {}) const {
    return GetIntInternal(key, subKey, defaultValue);
  }
  bool GetBool(std::string_view key, bool defaultValue = false, std::string_view subKey = {}) const {
    return GetBoolInternal(key, subKey, defaultValue);
  }
  float GetFloat(std::string_view key, float defaultValue = 0.0f, std::string_view subKey = {}) const {
    return GetFloatInternal(key, subKey, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue = {}, std::string_view subKey = {}) const {
    return GetStringInternal(key, subKey, defaultValue);
  }
  int64_t GetLong(std::string_view key, int64_t defaultValue = 0, std::string_view subKey = {}) const {
    return GetLongInternal(key, subKey, defaultValue);
  }
  void SetInt(std::string_view key, int32_t value, std::string_view subKey = {}) { SetIntInternal(key, subKey, value); }
  void SetBool(std::string_view key, bool value, std::string_view subKey = {}) { SetBoolInternal(key, subKey, value); }
  void SetFloat(std::string_view key, float value, std::string_view subKey = {}) { SetFloatInternal(key, subKey, value); }
  void SetString(std::string_view key, std::string_view value, std::string_view subKey = {}) {
    SetStringInternal(key, subKey, value);
  }
  void SetLong(std::string_view key, int64_t value, std::string_view subKey = {}) { SetLongInternal(key, subKey, value); }

  // Lists and dictionaries are stored as the text of their holder record; an
  // unreadable or absent text reads as empty.
  template <class T>
  std::vector<T> GetList(std::string_view key, std::string_view subKey = {}) const {
    return RecordJson::ReadList<T>(GetStringInternal(key, subKey, ""));
  }
  template <class T>
  void SetList(std::string_view key, const std::vector<T>& list, std::string_view subKey = {}) {
    SetStringInternal(key, subKey, RecordJson::WriteList(list));
  }
  template <class K, class V>
  std::map<K, V> GetDictionary(std::string_view key, std::string_view subKey = {}) const {
    return RecordJson::ReadDictionary<K, V>(GetStringInternal(key, subKey, ""));
  }
  template <class K, class V>
  void SetDictionary(std::string_view key, const std::map<K, V>& dictionary, std::string_view subKey = {}) {
    SetStringInternal(key, subKey, RecordJson::WriteDictionary(dictionary));
  }

  void DeleteKey(std::string_view key, std::string_view subKey = {}) { DeleteKeyInternal(key, subKey); }
  void DeleteKeyInternal(std::string_view key, std::string_view subKey);
  // Also erases the settings store's own entry under `key`.
  void DeleteKeyInternal(std::string_view key);
  void DeleteAll();

  // Writes every bucket that changed.
  void SaveToDisk();
  // SaveToDisk, then flushes the settings store to the device.
  void Save();
  void DoOnAppPause(bool pause);
  void DoOnAppQuit();

  BucketBase* GetBucketForKey(std::string_view key) const;
  // A bucket whose storage key is taken replaces the old one only with
  // `allowReplaceBucket`. After Initialise the bucket also registers its keys and loads.
  void AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket = false);
  std::string CutLegacyKey(std::string_view fullKey) const;
  const BucketList& GetBuckets() const { return m_buckets; }

 private:
  // Registers the bucket's value keys; returns a key another bucket already holds
  // (that key stays with the first bucket), or nothing.
  std::optional<std::string> RegisterKeys(BucketBase& bucket);
  void RemoveBucket(BucketBase& bucket);
  void Clear();

  IDelegate* m_delegate = nullptr;
  KeyBucketMap m_keyBucketDict;
  std::map<std::string, BucketBase*, std::less<>> m_storageKeyBucketDict;
  BucketList m_buckets;
  bool m_initialised = false;
};

}  // namespace PLCore::SaveData
