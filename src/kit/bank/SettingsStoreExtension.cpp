/*
 * Stores 64-bit integers as decimal text and flags as 1 or 0 in the shared settings store. GetLong
 * and SetLong convert through text, with ParseLong as the strict reading rule that other code can
 * use without the store. Nothing is cached here, so each call goes to the store.
 */
#include "src/kit/bank/SettingsStoreExtension.hpp"

#include <charconv>
#include <limits>
#include <string>

#include "engine/storage/SettingsStore.hpp"

namespace PLGameplay {

namespace {

// Tab, line feed, vertical tab, form feed, carriage return and space.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<int64_t> SettingsStoreExtension::ParseLong(std::string_view text) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would accept a second sign; only digits may follow ours.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  // Parsed without a sign because the lowest 64-bit value has a magnitude of 9223372036854775808,
  // one more than the largest positive one.
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr uint64_t kMaxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (!negative) {
    if (magnitude > kMaxPositive) return std::nullopt;
    return static_cast<int64_t>(magnitude);
  }
  if (magnitude > kMaxPositive + 1) return std::nullopt;
  // That one magnitude gets its own case, since it cannot be cast to int64_t and then negated.
  return magnitude == kMaxPositive + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
}

int64_t SettingsStoreExtension::GetLong(std::string_view key, int64_t defaultValue) {
  std::string text = engine::SettingsStore::Instance().GetString(key);
  // Only absent or empty text yields the default; "12x" yields 0, even when the default is
  // something else.
  if (text.empty()) return defaultValue;
  return ParseLong(text).value_or(0);
}

void SettingsStoreExtension::SetLong(std::string_view key, int64_t value) {
  engine::SettingsStore::Instance().SetString(key, std::to_string(value));
}

bool SettingsStoreExtension::GetBool(std::string_view key, bool defaultValue) {
  return engine::SettingsStore::Instance().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SettingsStoreExtension::SetBool(std::string_view key, bool value) {
  engine::SettingsStore::Instance().SetInt(key, value ? 1 : 0);
}

}  // namespace PLGameplay
