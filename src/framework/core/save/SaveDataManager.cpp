/*
 * Routes each read and write of a value key to the bucket that registered it. Initialise builds
 * the buckets, enters their keys in m_keyBucketDict, loads them and then runs the transfer and
 * old-key passes; before that no key is registered, so reads give their defaults and writes are
 * dropped. m_buckets owns the buckets, while both maps hold plain pointers to them and must change
 * along with it. Setters go to the bucket, and Save has the buckets write to the settings store
 * before flushing it.
 */
#include "src/framework/core/save/SaveDataManager.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "src/framework/core/save/BucketAudio.hpp"
#include "src/framework/core/save/BucketDevice.hpp"
#include "src/framework/core/save/BucketHaptic.hpp"
#include "src/framework/core/save/BucketUseStats.hpp"

namespace PLCore::SaveData {

namespace {

constexpr std::string_view kLogContext = "PLCore.SaveData";

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// Joins without a separator: "level" and "3" give "level3", so within one bucket two pairs that
// join to the same text share one value.
std::string FullKey(std::string_view key, std::string_view subKey) {
  std::string full(key);
  full += subKey;
  return full;
}

// Integer keys hold 32-bit values; a 64-bit one read from text is used when it fits.
std::optional<int32_t> ToInt(const SaveValue& value) {
  // Floats and text match no case here, so the caller gets its default even for a stored 3.0f.
  if (const auto* v = value.As<int32_t>()) return *v;
  if (const auto* v = value.As<bool>()) return *v ? 1 : 0;
  if (const auto* v = value.As<int64_t>(); v && std::in_range<int32_t>(*v)) return static_cast<int32_t>(*v);
  return std::nullopt;
}

std::optional<float> ToFloat(const SaveValue& value) {
  if (const auto* v = value.As<float>()) return *v;
  if (const auto* v = value.As<double>()) {
    // Outside the float range the conversion is undefined; such a value is unusable here.
    if (std::isfinite(*v) && std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*v);
  }
  // The writer prints 3.0 as "3", which reads back as an integer, so whole floats arrive here
  // after a reload. Large integers may round: 16777217 becomes 16777216.
  if (const auto* v = value.As<int32_t>()) return static_cast<float>(*v);
  if (const auto* v = value.As<int64_t>()) return static_cast<float>(*v);
  return std::nullopt;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Decimal text with optional surrounding white space and sign; anything else gives 0.
int64_t ParseLong(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars accepts '-' but not '+', so one '+' is dropped and "+42" gives 42. "+-5" keeps its
  // '+', fails to parse and gives 0.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Overflow sets `ec`; trailing characters, as in "12x", leave `ptr` short of `end`.
  if (ec != std::errc() || ptr != end) return 0;
  return value;
}

}  // namespace

SaveDataManager::SaveDataManager() = default;
SaveDataManager::~SaveDataManager() = default;

bool SaveDataManager::Initialise(IDelegate* del) {
  Clear();
  m_delegate = del;
  // Clear has reset m_initialised, so AddBucket only stores the buckets here; their keys and data
  // follow below, once all of them exist.
  CreateBuckets();
  for (const auto& bucket : m_buckets) {
    if (auto duplicate = RegisterKeys(*bucket)) {
      engine::Log::Error(kLogContext, "Value key \"{}\" of bucket \"{}\" is already registered by another bucket",
                         *duplicate, bucket->GetBucketKey());
      // Clear destroys the bucket this loop refers to, so the log line must come before it and the
      // loop must end right after.
      Clear();
      return false;
    }
  }
  // Each pass covers all buckets before the next starts: transfers run with every bucket loaded,
  // and old keys are removed only after the last transfer.
  for (const auto& bucket : m_buckets) bucket->LoadFromDisk();
  TransferAnyDataBetweenBuckets();
  for (const auto& bucket : m_buckets) bucket->RemoveAnyOldKeys();
  m_initialised = true;
  return true;
}

void SaveDataManager::Clear() {
  // The maps point at buckets that m_buckets destroys, so they are emptied first.
  m_keyBucketDict.clear();
  m_storageKeyBucketDict.clear();
  m_buckets.clear();
  m_initialised = false;
}

void SaveDataManager::CreateBuckets() {
  AddBucket(std::make_unique<BucketDevice>());
  AddBucket(std::make_unique<BucketUseStats>());
  AddBucket(std::make_unique<BucketAudio>());
  AddBucket(std::make_unique<BucketHaptic>());
  if (!m_delegate) return;
  // Project buckets come after the framework's, so one that reuses a framework storage key is
  // dropped by AddBucket.
  BucketList projectBuckets;
  m_delegate->CreateProjectBuckets(projectBuckets);
  for (auto& bucket : projectBuckets) AddBucket(std::move(bucket));
}

void SaveDataManager::TransferAnyDataBetweenBuckets() {
  for (const auto& bucket : m_buckets) bucket->TransferAnyKeysToAnotherBucket();
}

std::optional<std::string> SaveDataManager::RegisterKeys(BucketBase& bucket) {
  KeyBucketMap own;
  bucket.AddKeys(own);
  std::optional<std::string> duplicate;
  for (auto& [key, owner] : own) {
    // An existing entry keeps its owner. The loop goes on after a clash, so the bucket's remaining
    // free keys are still registered; only the first clash is reported.
    auto [it, added] = m_keyBucketDict.try_emplace(key, &bucket);
    if (!added && !duplicate) duplicate = key;
  }
  return duplicate;
}

void SaveDataManager::AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket) {
  if (!bucket) return;
  std::string storageKey = bucket->GetBucketKey();
  auto existing = m_storageKeyBucketDict.find(storageKey);
  if (existing != m_storageKeyBucketDict.end()) {
    if (!allowReplaceBucket) return;
    RemoveBucket(*existing->second);
  }
  // `bucket` is null after the move below, but the object itself stays put, even when the vector
  // grows.
  BucketBase& added = *bucket;
  m_buckets.push_back(std::move(bucket));
  m_storageKeyBucketDict.insert_or_assign(std::move(storageKey), &added);
  if (!m_initialised) return;
  if (auto duplicate = RegisterKeys(added))
    engine::Log::Error(kLogContext, "Value key \"{}\" of bucket \"{}\" stays with the bucket that registered it first",
                       *duplicate, added.GetBucketKey());
  added.LoadFromDisk();
}

// Destroys the bucket, so the caller's reference ends here. Its m_storageKeyBucketDict entry
// remains, and AddBucket must overwrite it.
void SaveDataManager::RemoveBucket(BucketBase& bucket) {
  // Its pending changes reach the store first, so the bucket that takes over reads them back.
  bucket.SaveToDisk();
  // Left in place, these entries would point at a destroyed bucket and keep its successor from
  // registering the same keys.
  std::erase_if(m_keyBucketDict, [&](const auto& entry) { return entry.second == &bucket; });
  std::erase_if(m_buckets, [&](const auto& owned) { return owned.get() == &bucket; });
}

BucketBase* SaveDataManager::GetBucketForKey(std::string_view key) const {
  auto it = m_keyBucketDict.find(key);
  return it == m_keyBucketDict.end() ? nullptr : it->second;
}

// Only a missing value falls back to the settings store. An unregistered key, or a value that
// ToInt cannot use, gives `defaultValue` at once.
int32_t SaveDataManager::GetIntInternal(std::string_view key, std::string_view subKey, int32_t defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return defaultValue;
  const SaveValue* value = bucket->FindValue(FullKey(key, subKey));
  if (!value) return Store().GetInt(key, defaultValue);
  return ToInt(*value).value_or(defaultValue);
}

bool SaveDataManager::GetBoolInternal(std::string_view key, std::string_view subKey, bool defaultValue) const {
  // Bools are stored as 1 or 0, and an integer other than 1 reads as false.
  return GetIntInternal(key, subKey, defaultValue ? 1 : 0) == 1;
}

float SaveDataManager::GetFloatInternal(std::string_view key, std::string_view subKey, float defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return defaultValue;
  const SaveValue* value = bucket->FindValue(FullKey(key, subKey));
  if (!value) return Store().GetFloat(key, defaultValue);
  return ToFloat(*value).value_or(defaultValue);
}

std::string SaveDataManager::GetStringInternal(std::string_view key, std::string_view subKey,
                                               std::string_view defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return std::string(defaultValue);
  const SaveValue* value = bucket->FindValue(FullKey(key, subKey));
  if (!value) return Store().GetString(key, defaultValue);
  const auto* text = value->As<std::string>();
  return text ? *text : std::string(defaultValue);
}

int64_t SaveDataManager::GetLongInternal(std::string_view key, std::string_view subKey, int64_t defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return defaultValue;
  const SaveValue* value = bucket->FindValue(FullKey(key, subKey));
  // SetLongInternal stores decimal text, so 5000000000 is kept as "5000000000" and avoids the
  // reader's number rules. A value written by SetInt is no text and gives the default.
  const auto* text = value ? value->As<std::string>() : nullptr;
  return text ? ParseLong(*text) : defaultValue;
}

void SaveDataManager::SetIntInternal(std::string_view key, std::string_view subKey, int32_t value) {
  SetValue(key, subKey, SaveValue(value));
}

void SaveDataManager::SetBoolInternal(std::string_view key, std::string_view subKey, bool value) {
  SetValue(key, subKey, SaveValue(value ? 1 : 0));
}

void SaveDataManager::SetFloatInternal(std::string_view key, std::string_view subKey, float value) {
  SetValue(key, subKey, SaveValue(value));
}

void SaveDataManager::SetStringInternal(std::string_view key, std::string_view subKey, std::string_view value) {
  SetValue(key, subKey, SaveValue(value));
}

void SaveDataManager::SetLongInternal(std::string_view key, std::string_view subKey, int64_t value) {
  SetValue(key, subKey, SaveValue(std::to_string(value)));
}

void SaveDataManager::SetValue(std::string_view key, std::string_view subKey, SaveValue value) {
  if (BucketBase* bucket = GetBucketForKey(key)) bucket->SetValue(FullKey(key, subKey), std::move(value));
}

void SaveDataManager::DeleteKeyInternal(std::string_view key, std::string_view subKey) {
  if (BucketBase* bucket = GetBucketForKey(key)) bucket->DeleteKey(FullKey(key, subKey));
}

void SaveDataManager::DeleteKeyInternal(std::string_view key) {
  BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return;
  bucket->DeleteKey(key);
  // Otherwise a later GetInt, GetFloat or GetString would miss in the bucket and return this
  // entry.
  if (Store().HasKey(key)) Store().DeleteKey(key);
}

void SaveDataManager::DeleteAll() {
  for (const auto& bucket : m_buckets) bucket->DeleteAll();
}

void SaveDataManager::SaveToDisk() {
  for (const auto& bucket : m_buckets) bucket->SaveToDisk();
}

void SaveDataManager::Save() {
  // Flushing first would leave out what the buckets are about to write.
  SaveToDisk();
  Store().Save();
}

void SaveDataManager::DoOnAppPause(bool pause) {
  if (pause) Save();
}

void SaveDataManager::DoOnAppQuit() { Save(); }

std::string SaveDataManager::CutLegacyKey(std::string_view fullKey) const {
  // Buckets are asked in the order they were added and the first non-empty cut wins; an empty one
  // counts as no match.
  for (const auto& bucket : m_buckets)
    if (auto cut = bucket->CutLegacyKey(fullKey); cut && !cut->empty()) return *cut;
  return std::string(fullKey);
}

}  // namespace PLCore::SaveData
