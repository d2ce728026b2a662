#pragma once
// The framework's JSON text for save buckets. Both directions refuse nesting
// deeper than MAX_DEPTH, so hostile stored text cannot exhaust the stack.
#include <optional>
#include <string>
#include <string_view>

#include "src/framework/core/save/SaveValue.hpp"

namespace PLCore::SaveData {

class JsonSerializer {
 public:
  static constexpr int MAX_DEPTH = 64;

  // The value of `json`, or nothing when any part is unreadable (`error` says why).
  static std::optional<SaveValue> Decode(std::string_view json, std::string* error = nullptr);
  // The JSON text of `value`, or nothing when it nests deeper than MAX_DEPTH.
  static std::optional<std::string> Encode(const SaveValue& value);
};

}  // namespace PLCore::SaveData
