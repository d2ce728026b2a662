#pragma once
// Writes save values as the framework's JSON text: numbers as doubles in the
// invariant form, strings with every character outside printable ASCII escaped.
#include <string>
#include <string_view>

#include "src/framework/core/save/SaveValue.hpp"

namespace PLCore::SaveData {

class JsonWriter {
 public:
  explicit JsonWriter(int maxDepth);

  // Appends `value`; false when it nests deeper than the reader would accept.
  bool Write(const SaveValue& value) { return WriteValue(value, 0); }
  std::string Take() { return std::move(out_); }

  // One double as the reader reads it back: shortest round-trip digits, plain
  // notation for exponents -4..14, else "d.dddE+XX" (always with a '.').
  static void AppendNumber(std::string& out, double value);
  // One string with quotes, escapes and \u with four lower-case hex digits.
  static void AppendString(std::string& out, std::string_view text);

 private:
  bool WriteValue(const SaveValue& value, int depth);
  bool WriteList(const SaveValue::List& list, int depth);
  bool WriteTable(const SaveValue::Table& table, int depth);

  std::string out_;
  int maxDepth_;
};

}  // namespace PLCore::SaveData
