#pragma once
// One bucket of the save store: a table of values kept in memory and written as
// one settings-store entry under the bucket's own key, gzip-packed in a small envelope.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "src/framework/core/save/SaveValue.hpp"

namespace PLCore::SaveData {

class BucketBase;
// Value key → the bucket that registered it.
using KeyBucketMap = std::map<std::string, BucketBase*, std::less<>>;

class BucketBase {
 public:
  static constexpr std::string_view KEY_VERSION = "version";
  static constexpr std::string_view KEY_DATA = "data";
  static constexpr std::string_view KEY_COMPRESSED = "compressed";
  // The envelope's "version" member; written, ignored when reading.
  static constexpr std::string_view DATA_VERSION = "0.0.1.0";

  BucketBase();
  virtual ~BucketBase();
  BucketBase(const BucketBase&) = delete;
  BucketBase& operator=(const BucketBase&) = delete;

  // Enters every value key this bucket holds into `keys`.
  virtual void AddKeys(KeyBucketMap& keys);
  virtual void RemoveAnyOldKeys();
  virtual void TransferAnyKeysToAnotherBucket();
  // The settings-store key the bucket is written under.
  virtual std::string GetBucketKey() const = 0;
  // Runs after every load, whether or not stored data was readable.
  virtual void ProcessDataFromDisk();
  // Hooks for a server copy of the data; nothing calls them in this game.
  virtual void HandleLegacyServerData(const SaveValue::Table& table);
  virtual void HandleBucketServerData(const SaveValue::Table& table);
  // The part of a legacy full key that names this bucket's value; none in the base.
  virtual std::optional<std::string> CutLegacyKey(std::string_view fullKey) const;
  virtual bool CompareKeysGreater(const SaveValue::Table& table, std::string_view param, std::string_view append = "") const;

  void SetValue(std::string_view key, SaveValue value);
  // The value under `key`, or `defaultValue` with `hasKey` false.
  SaveValue GetValue(std::string_view key, const SaveValue& defaultValue, bool& hasKey) const;
  // The value under `key` without copying it; null when absent.
  const SaveValue* FindValue(std::string_view key) const;
  void DeleteKey(std::string_view key);
  // Empties the table and erases the stored entry; the empty table is written at the next save.
  void DeleteAll();
  // Writes the table to the settings store when it changed since the last write.
  void SaveToDisk();
  // Replaces the table with what the settings store holds; empty when that is unreadable.
  void LoadFromDisk();

  const SaveValue::Table& GetData() const { return m_data; }
  std::optional<SaveValue::Table> GetCompressedData() const { return BuildCompressedData(); }
  // The envelope: version, compressed = true and the packed JSON of the table.
  std::optional<SaveValue::Table> BuildCompressedData() const;
  // The values an envelope or a plain legacy table stands for; nothing when unreadable.
  static std::optional<SaveValue::Table> BuildDecompressedData(const SaveValue::Table& table, std::string* error = nullptr);

  bool NeedsSaveToDisk() const { return m_needsSaveToDisk; }
  bool GetRecievedServerDataFlag() const { return m_recievedRecentServerData; }
  void SetRecievedServerDataFlag(bool value) { m_recievedRecentServerData = value; }

 protected:
  SaveValue::Table m_data;
  std::set<std::string, std::less<>> m_keysToIgnoreOnServerLoad;
  bool m_needsSaveToDisk = false;
  bool m_recievedRecentServerData = false;

 private:
  std::optional<std::string> EncodeForDisk() const;
};

}  // namespace PLCore::SaveData
