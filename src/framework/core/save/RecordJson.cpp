/*
 * Parses and prints JSON records through nlohmann::json without throwing on malformed text.
 */
#include "src/framework/core/save/RecordJson.hpp"

namespace PLCore::SaveData::RecordJson {

std::optional<nlohmann::json> Parse(std::string_view text) {
  nlohmann::json record = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // The text `null` is valid JSON, so it is not discarded here.
  if (record.is_discarded()) return std::nullopt;
  return record;
}

std::string Dump(const nlohmann::json& record) {
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace PLCore::SaveData::RecordJson
