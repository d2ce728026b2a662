#pragma once
// A player's progress as one line of text, to carry it to another device: every
// value of the settings store, as JSON, gzip-compressed and in Base64 (the save
// store's own packing), framed as
//
//   HOSPITAL-1-<Base64>-<CRC-32 of the Base64 text, 8 hex digits>
//
// The frame names the game and the code's version, so a code of another game or
// of a newer version is told apart from a damaged one; the checksum catches a
// code cut short or mistyped. Reading a code checks everything before anything is
// changed: a refused code leaves the store as it was.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/SettingsStore.hpp"

class ProgressCode {
 public:
  using Values = std::map<std::string, engine::SettingValue, std::less<>>;
  static constexpr std::string_view GAME = "HOSPITAL";
  static constexpr int VERSION = 1;

  // What a code holds, as the player is shown it before it replaces anything.
  struct Summary {
    int64_t money = 0;
    int32_t hospitalLevel = 0;
    int32_t roomsLevel = 0, priceLevel = 0, speedLevel = 0;
  };
  // A code read: the values, or why it was refused.
  struct Reading {
    std::optional<Values> values;
    std::string error;
  };

  static std::string Make(const Values& values);
  // Leading and trailing white space (a pasted line) is ignored.
  static Reading Read(std::string_view code);

  static Summary Summarise(const Values& values);
  // "$1234, hospital level 5, rooms 3, price 7, speed 4"
  static std::string Describe(const Summary& summary);

  // The store's values, for a code.
  static Values Collect(const engine::SettingsStore& store);
  // Replaces every value of the store by the code's. The time-away mark becomes
  // now: carrying progress over is not time away, and an old code must not pay
  // for the days since it was made.
  static void Apply(const Values& values, engine::SettingsStore& store);
};
