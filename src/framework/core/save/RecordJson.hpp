#pragma once
// The engine's JSON form of the list and dictionary holder records
// (`ListSaveHolder {savedList}`, `TemplateDictionary {key, value}`), read strictly:
// an element of the wrong type or out of range makes the whole record unreadable.
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace PLCore::SaveData::RecordJson {

inline constexpr std::string_view LIST_FIELD = "savedList";
inline constexpr std::string_view KEYS_FIELD = "key";
inline constexpr std::string_view VALUES_FIELD = "value";

// The record in `text`, or nothing when it is not JSON.
std::optional<nlohmann::json> Parse(std::string_view text);
// Compact text; bytes that are not UTF-8 are replaced rather than thrown on.
std::string Dump(const nlohmann::json& record);

template <class T>
bool ReadElement(const nlohmann::json& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) {
      const auto v = j.get<uint64_t>();
      if (!std::in_range<T>(v)) return false;
      out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
      const auto v = j.get<int64_t>();
      if (!std::in_range<T>(v)) return false;
      out = static_cast<T>(v);
    } else {
      return false;
    }
  } else {
    static_assert(std::is_floating_point_v<T>, "list and dictionary elements are numbers, bools or text");
    if (!j.is_number()) return false;
    const auto v = j.get<double>();
    // Converting a finite double past the float range is undefined behaviour.
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(v);
  }
  return true;
}

// The array under `field` of `record`, or nothing when absent or any element is unreadable.
template <class T>
std::optional<std::vector<T>> ReadArray(const nlohmann::json& record, std::string_view field) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find(field);
  if (it == record.end() || !it->is_array()) return std::nullopt;
  std::vector<T> out;
  out.reserve(it->size());
  for (const nlohmann::json& element : *it) {
    T value{};
    if (!ReadElement(element, value)) return std::nullopt;
    out.push_back(std::move(value));
  }
  return out;
}

template <class T>
std::string WriteList(const std::vector<T>& list) {
  nlohmann::json record = nlohmann::json::object();
  record[std::string(LIST_FIELD)] = list;
  return Dump(record);
}

template <class T>
std::vector<T> ReadList(std::string_view text) {
  auto record = Parse(text);
  if (!record) return {};
  return ReadArray<T>(*record, LIST_FIELD).value_or(std::vector<T>{});
}

template <class K, class V>
std::string WriteDictionary(const std::map<K, V>& dictionary) {
  nlohmann::json keys = nlohmann::json::array();
  nlohmann::json values = nlohmann::json::array();
  for (const auto& [key, value] : dictionary) {
    keys.push_back(key);
    values.push_back(value);
  }
  nlohmann::json record = nlohmann::json::object();
  record[std::string(KEYS_FIELD)] = std::move(keys);
  record[std::string(VALUES_FIELD)] = std::move(values);
  return Dump(record);
}

template <class K, class V>
std::map<K, V> ReadDictionary(std::string_view text) {
  auto record = Parse(text);
  if (!record) return {};
  auto keys = ReadArray<K>(*record, KEYS_FIELD);
  auto values = ReadArray<V>(*record, VALUES_FIELD);
  // Keys and values pair up by position; lists of different lengths cannot be paired.
  if (!keys || !values || keys->size() != values->size()) return {};
  std::map<K, V> out;
  for (size_t i = 0; i < keys->size(); ++i) out.insert_or_assign(std::move((*keys)[i]), std::move((*values)[i]));
  return out;
}

}  // namespace PLCore::SaveData::RecordJson
