/*
 * Holds a bucket's values in m_data and moves them to and from the settings store. Changes set
 * m_needsSaveToDisk, which SaveToDisk clears only after handing over the text. Saving turns the
 * table into JSON, gzip and Base64 inside a JSON envelope; loading undoes those steps and also
 * takes a plain JSON table. A load that cannot read its data logs the reason and goes on with an
 * empty table.
 */
#include "src/framework/core/save/BucketBase.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/core/save/Compression.hpp"
#include "src/framework/core/save/JsonSerializer.hpp"

namespace PLCore::SaveData {

namespace {

constexpr std::string_view kLogContext = "PLCore.SaveData";

// An absent key counts as false, so a plain table without the mark is not taken for an envelope.
bool IsTrue(const SaveValue::Table& table, std::string_view key) {
  auto it = table.find(key);
  return it != table.end() && it->second == SaveValue(true);
}

// What a bucket's entry holds when it is not text: "an integer", "a float", or null.
const char* NumberKind(const engine::SettingsStore& store, std::string_view key) {
  if (!store.HasKey(key)) return nullptr;
  // A read of another type gives its default, so one that ignores two defaults found its type.
  if (store.GetInt(key, 0) == store.GetInt(key, 1)) return "an integer";
  const float a = store.GetFloat(key, 0.0f), b = store.GetFloat(key, 1.0f);
  // NaN is unequal even to itself, so a stored NaN slips past a == b and needs its own test.
  if (a == b || std::isnan(a)) return "a float";
  return nullptr;
}

std::nullopt_t Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

BucketBase::BucketBase() = default;
BucketBase::~BucketBase() = default;

// Empty defaults, so that a derived bucket overrides just the hooks it needs.
void BucketBase::AddKeys(KeyBucketMap&) {}
void BucketBase::RemoveAnyOldKeys() {}
void BucketBase::TransferAnyKeysToAnotherBucket() {}
void BucketBase::ProcessDataFromDisk() {}
void BucketBase::HandleLegacyServerData(const SaveValue::Table&) {}
void BucketBase::HandleBucketServerData(const SaveValue::Table&) {}
std::optional<std::string> BucketBase::CutLegacyKey(std::string_view) const { return std::nullopt; }
bool BucketBase::CompareKeysGreater(const SaveValue::Table&, std::string_view, std::string_view) const { return false; }

// Marks the bucket as changed even when the new value equals the old one.
void BucketBase::SetValue(std::string_view key, SaveValue value) {
  m_data.insert_or_assign(std::string(key), std::move(value));
  m_needsSaveToDisk = true;
}

SaveValue BucketBase::GetValue(std::string_view key, const SaveValue& defaultValue, bool& hasKey) const {
  const SaveValue* value = FindValue(key);
  hasKey = value != nullptr;
  return hasKey ? *value : defaultValue;
}

// The result points into m_data, so it must not be kept across DeleteKey, DeleteAll or
// LoadFromDisk.
const SaveValue* BucketBase::FindValue(std::string_view key) const {
  auto it = m_data.find(key);
  return it == m_data.end() ? nullptr : &it->second;
}

void BucketBase::DeleteKey(std::string_view key) {
  auto it = m_data.find(key);
  if (it == m_data.end()) return;
  m_data.erase(it);
  m_needsSaveToDisk = true;
}

void BucketBase::DeleteAll() {
  m_data.clear();
  engine::SettingsStore::Instance().DeleteKey(GetBucketKey());
  m_needsSaveToDisk = true;
}

std::optional<SaveValue::Table> BucketBase::BuildCompressedData() const {
  auto json = JsonSerializer::Encode(SaveValue(m_data));
  if (!json) return std::nullopt;
  auto packed = Utils::Compression::CompressStringGZip(*json);
  if (!packed) return std::nullopt;
  SaveValue::Table envelope;
  envelope.emplace(KEY_VERSION, SaveValue(DATA_VERSION));
  envelope.emplace(KEY_COMPRESSED, SaveValue(true));
  envelope.emplace(KEY_DATA, SaveValue(std::move(*packed)));
  return envelope;
}

std::optional<SaveValue::Table> BucketBase::BuildDecompressedData(const SaveValue::Table& table, std::string* error) {
  // Without the mark the table is itself the values and comes back unchanged.
  if (!IsTrue(table, KEY_COMPRESSED)) return table;
  auto it = table.find(KEY_DATA);
  const std::string* packed = it == table.end() ? nullptr : it->second.As<std::string>();
  if (!packed) return Fail(error, "compressed envelope without a \"data\" text");
  auto json = Utils::Compression::DecompressStringGZip(*packed);
  if (!json) return Fail(error, "\"data\" is not Base64 of gzip data");
  std::string why;
  auto values = JsonSerializer::Decode(*json, &why);
  if (!values) return Fail(error, "packed JSON unreadable: " + why);
  if (!values->Is<SaveValue::Table>()) return Fail(error, "packed JSON is not an object");
  return std::move(*values->As<SaveValue::Table>());
}

std::optional<std::string> BucketBase::EncodeForDisk() const {
  // When packing fails, the plain table is written instead, which BuildDecompressedData can read
  // back because it has no envelope. A table nested too deeply fails in both forms and gives
  // nothing.
  if (auto envelope = BuildCompressedData())
    if (auto text = JsonSerializer::Encode(SaveValue(std::move(*envelope)))) return text;
  return JsonSerializer::Encode(SaveValue(m_data));
}

void BucketBase::SaveToDisk() {
  if (!m_needsSaveToDisk) return;
  auto text = EncodeForDisk();
  if (!text) {
    // Keep the mark and the old stored entry: writing nothing beats writing a wrong table.
    engine::Log::Error(kLogContext, "Bucket \"{}\" could not be written: values nest deeper than {} levels",
                       GetBucketKey(), JsonSerializer::MAX_DEPTH);
    return;
  }
  engine::SettingsStore::Instance().SetString(GetBucketKey(), *text);
  m_needsSaveToDisk = false;
}

void BucketBase::LoadFromDisk() {
  const std::string key = GetBucketKey();
  const engine::SettingsStore& store = engine::SettingsStore::Instance();
  const std::string stored = store.GetString(key, "");
  // Cleared before reading, so a failed load cannot leave the earlier values in place.
  m_data.clear();
  // A number stored under the key reads as empty text above, the same as an absent entry; this
  // check tells the two apart, so that only the number is logged as an error.
  if (const char* kind = NumberKind(store, key)) {
    engine::Log::Error(kLogContext, "Bucket \"{}\" starts empty, its stored data is unreadable (stored as {}, not text)",
                       key, kind);
  } else if (!stored.empty()) {
    std::string why;
    // The text must pass three steps: valid JSON, a table at the top, and an envelope that
    // unpacks. `why` carries the reason for a failure to the log.
    auto decoded = JsonSerializer::Decode(stored, &why);
    std::optional<SaveValue::Table> values;
    if (!decoded)
      why = "unreadable JSON: " + why;
    else if (!decoded->Is<SaveValue::Table>())
      why = "stored JSON is not an object";
    else
      values = BuildDecompressedData(*decoded->As<SaveValue::Table>(), &why);
    if (values)
      m_data = std::move(*values);
    else
      engine::Log::Error(kLogContext, "Bucket \"{}\" starts empty, its stored data is unreadable ({})", key, why);
  }
  ProcessDataFromDisk();
}

}  // namespace PLCore::SaveData
