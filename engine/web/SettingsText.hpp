#pragma once
// The settings store written as one plain-ASCII text, so that the whole store goes
// into a single web-storage item (one write is all or nothing):
//   hospital-settings 1
//   i<key>=<decimal>        32-bit integer
//   f<key>=<8 hex digits>   float, its exact bits
//   s<key>=<text>           text
// Keys and texts escape '%', '=', control bytes and bytes above 0x7E as %XX, so any
// byte string survives the browser's UTF-16 strings unchanged.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SettingsStore.hpp"

namespace engine {

using SettingsMap = std::map<std::string, SettingValue, std::less<>>;

// Writes `values` into `out` (cleared first; its capacity is reused).
void EncodeSettingsText(const SettingsMap& values, std::string& out);

// Reads a text written by EncodeSettingsText into `out` (cleared first). False when
// the text is not a settings text at all (no or unknown header line). Lines that
// cannot be read are skipped and described in `problems`.
bool DecodeSettingsText(std::string_view text, SettingsMap& out, std::vector<std::string>& problems);

}  // namespace engine
