#pragma once
// A scene behaviour that adds a project's own buckets to the save store. This game
// has none; start-up passes it through when a scene provides one.
#include "engine/core/Behaviour.hpp"
#include "src/framework/core/save/SaveDataManager.hpp"

namespace PLCore::Interface {

class SaveDataInterface : public engine::Behaviour, public PLCore::SaveData::SaveDataManager::IDelegate {
  ENGINE_OBJECT(SaveDataInterface, engine::Behaviour)
};

}  // namespace PLCore::Interface
