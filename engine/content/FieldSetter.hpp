#pragma once
// Sets one reflected field by name, the way content loading sets it: the type's
// Reflect finds the field, ReadValue reads the value, and bad input fails with
// the same ContentError, naming the file, the object, the component and the field.
// A name may reach into records and list elements:
//   SetField(upgrades, "m_priceSettings.cost.startingValue", 12, ctx);
//   SetField(levels, "levelData[3].reward", 500, ctx);
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/content/FieldCodec.hpp"

namespace engine {

void SetField(Component& component, std::string_view fieldPath, const nlohmann::json& value, const ReadContext& ctx);
void SetField(Asset& asset, std::string_view fieldPath, const nlohmann::json& value, const ReadContext& ctx);

// The field a name reaches; throws ContentError when there is none.
FieldEntry FindField(std::vector<FieldEntry> fields, std::string_view fieldPath, const ReadContext& ctx);

}  // namespace engine
