/*
 * Runs one JsonReader or JsonWriter per call to turn text into save values and back, both under
 * the same depth limit.
 */
#include "src/framework/core/save/JsonSerializer.hpp"

#include "src/framework/core/save/JsonReader.hpp"
#include "src/framework/core/save/JsonWriter.hpp"

namespace PLCore::SaveData {

std::optional<SaveValue> JsonSerializer::Decode(std::string_view json, std::string* error) {
  JsonReader reader(json, MAX_DEPTH);
  auto value = reader.ReadDocument();
  // On success `error` keeps whatever it held before.
  if (!value && error) *error = reader.Error();
  return value;
}

std::optional<std::string> JsonSerializer::Encode(const SaveValue& value) {
  JsonWriter writer(MAX_DEPTH);
  if (!writer.Write(value)) return std::nullopt;
  return writer.Take();
}

}  // namespace PLCore::SaveData
