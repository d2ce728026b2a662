/*
 * Turns the settings store's values into a one-line progress code and back. Make sorts the values
 * by kind into three JSON tables, packs them and frames the result; Read takes the frame apart
 * from the outside in and stops with a reason at the first check that fails. Summarise and
 * Describe work on the values alone, so a code can be shown before Apply overwrites the store with
 * it.
 */
#include "src/game/transfer/ProgressCode.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "src/framework/core/save/Compression.hpp"
#include "src/game/away/OfflineEarnings.hpp"
#include "src/game/economy/UpgradeManager.hpp"
#include "src/game/economy/XPManager.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"

namespace {

using Json = nlohmann::json;
using PLCore::Utils::Compression;

// Taken over the packed text, not the JSON, so Read can refuse a mistyped code before unpacking
// it.
uint32_t Checksum(std::string_view text) {
  return static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Leaves `values` unset, which is how a caller tells a refusal from a code that was read.
ProgressCode::Reading Refuse(std::string message) {
  ProgressCode::Reading reading;
  reading.error = std::move(message);
  return reading;
}

// The "i", "f" and "s" tables of a payload; false when one holds a value of another kind.
bool ReadValues(const Json& payload, ProgressCode::Values& out) {
  if (!payload.is_object()) return false;
  // The default nlohmann object iterates in sorted key order, so a key found in several tables
  // ends with the "s" value over the "i" one, and the "i" value over the "f" one.
  for (const auto& [kind, table] : payload.items()) {
    if (!table.is_object()) return false;
    for (const auto& [key, value] : table.items()) {
      if (kind == "i" && value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        // Checked before narrowing: 2147483648 is refused instead of wrapping to a negative
        // number.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        out[key] = static_cast<int32_t>(v);
      } else if (kind == "f" && value.is_number()) {
        const auto v = value.get<double>();
        if (!std::isfinite(v)) return false;
        out[key] = static_cast<float>(v);
      } else if (kind == "s" && value.is_string()) {
        out[key] = value.get<std::string>();
      } else {
        return false;
      }
    }
  }
  return true;
}

// The fallback covers a missing key and also a key stored as a float or text.
int32_t IntOf(const ProgressCode::Values& values, std::string_view key, int32_t fallback) {
  const auto it = values.find(key);
  if (it == values.end()) return fallback;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

}  // namespace

std::string ProgressCode::Make(const Values& values) {
  // The kinds stay in separate tables because JSON alone would not tell a float from an integer
  // for certain, and Apply needs the kind to pick the setter.
  Json payload = {{"i", Json::object()}, {"f", Json::object()}, {"s", Json::object()}};
  for (const auto& [key, value] : values) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) payload["i"][key] = *i;
    else if (const float* f = std::get_if<float>(&value)) payload["f"][key] = *f;
    else payload["s"][key] = std::get<std::string>(value);
  }
  // Compression fails only when zlib runs out of memory.
  const std::string packed = Compression::CompressStringGZip(payload.dump()).value_or("");
  // The zero padding matters: Read demands exactly eight digits, so a checksum of 1a2b must be
  // written as 00001a2b.
  return fmt::format("{}-{}-{}-{:08x}", GAME, VERSION, packed, Checksum(packed));
}

ProgressCode::Reading ProgressCode::Read(std::string_view code) {
  code = Trim(code);
  if (code.empty()) return Refuse("the code is empty");
  const std::string game = fmt::format("{}-", GAME);
  if (code.substr(0, game.size()) != game) return Refuse("this is not a progress code of this game");
  code.remove_prefix(game.size());
  const auto versionEnd = code.find('-');
  int version = 0;
  // Without a dash `versionEnd` is npos, so the end of the range is capped here; the npos test
  // below then comes before `versionEnd` is used as an offset.
  const auto [end, failure] = std::from_chars(code.data(), code.data() + std::min(versionEnd, code.size()), version);
  if (versionEnd == std::string_view::npos || failure != std::errc() || end != code.data() + versionEnd)
    return Refuse("the code is damaged: its version is unreadable");
  // Judged before the checksum, so a newer code is reported as newer even if the rest of it is
  // laid out differently.
  if (version > VERSION)
    return Refuse(fmt::format("the code comes from a newer version of the game (code version {}, this game reads {})",
                              version, VERSION));
  if (version < 1) return Refuse("the code is damaged: its version is unreadable");
  code.remove_prefix(versionEnd + 1);
  const auto checksumStart = code.rfind('-');
  // A code cut inside its checksum, ending in "-1a2b", has four characters after the last dash and
  // is refused here.
  if (checksumStart == std::string_view::npos || code.size() - checksumStart - 1 != 8)
    return Refuse("the code is incomplete: it may have been cut short");
  const std::string_view packed = code.substr(0, checksumStart);
  uint32_t expected = 0;
  const std::string_view hex = code.substr(checksumStart + 1);
  const auto parsed = std::from_chars(hex.data(), hex.data() + hex.size(), expected, 16);
  // from_chars stops quietly at the first character that is not a hex digit, so the end pointer
  // must be compared too.
  if (parsed.ec != std::errc() || parsed.ptr != hex.data() + hex.size() || Checksum(packed) != expected)
    return Refuse("the code is damaged or incomplete: its checksum does not match");
  const std::optional<std::string> text = Compression::DecompressStringGZip(packed);
  if (!text) return Refuse("the code is damaged: it cannot be unpacked");
  // The `false` turns exceptions off: malformed JSON comes back as a discarded value, tested
  // below.
  const Json payload = Json::parse(*text, nullptr, false);
  // Filled locally and moved out only on success, so a half-read map never reaches the caller.
  Values values;
  if (payload.is_discarded() || !ReadValues(payload, values)) return Refuse("the code is damaged: its values are unreadable");
  Reading reading;
  reading.values = std::move(values);
  return reading;
}

ProgressCode::Summary ProgressCode::Summarise(const Values& values) {
  Summary summary;
  // The balance is stored as text; it shows as 0 when missing, of another kind or unparsable.
  if (const auto it = values.find("Bank"); it != values.end())
    if (const std::string* text = std::get_if<std::string>(&it->second))
      summary.money = PLGameplay::SettingsStoreExtension::ParseLong(*text).value_or(0);
  using Type = UpgradeManager::UpgradeType;
  // Levels the store does not hold yet are the tracks' first level.
  summary.roomsLevel = IntOf(values, UpgradeManager::LevelKey(Type::HOSPITAL_SIZE), 1);
  summary.priceLevel = IntOf(values, UpgradeManager::LevelKey(Type::PRICE), 1);
  summary.speedLevel = IntOf(values, UpgradeManager::LevelKey(Type::SPEED), 1);
  summary.hospitalLevel = IntOf(values, XPManager::CURRENT_LEVEL, 0);
  return summary;
}

std::string ProgressCode::Describe(const Summary& s) {
  return fmt::format("${}, hospital level {}, rooms {}, price {}, speed {}", s.money, s.hospitalLevel, s.roomsLevel,
                     s.priceLevel, s.speedLevel);
}

ProgressCode::Values ProgressCode::Collect(const engine::SettingsStore& store) {
  const auto& all = store.Values();
  return Values(all.begin(), all.end());
}

void ProgressCode::Apply(const Values& values, engine::SettingsStore& store) {
  // Cleared first, so that keys the code does not hold do not survive from the old progress.
  store.DeleteAll();
  for (const auto& [key, value] : values) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    else store.SetString(key, std::get<std::string>(value));
  }
  // Must follow the loop: the code's values may bring an old time-away mark, which would overwrite
  // one set earlier.
  OfflineEarnings::MoveMarkBack(0);
}
