#pragma once
// The authored level table: entry i belongs to level i (levels count from 0).
// `nextLevelXP` ends the level: the total gathered so far when experience
// accumulates, the experience gathered within the level otherwise.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.hpp"

namespace PLGameplay {

struct LevelData {
  int32_t nextLevelXP = 0;
  int32_t reward = 0;

  void Reflect(engine::ReflectVisitor& v) {
    v.Field("nextLevelXP", nextLevelXP);
    v.Field("reward", reward);
  }
};

class ExpData : public engine::Asset {
  ENGINE_OBJECT(ExpData, engine::Asset)
 public:
  std::vector<LevelData> levelData;

  void Reflect(engine::ReflectVisitor& v) override {
    Super::Reflect(v);
    v.Field("levelData", levelData);
  }
};

}  // namespace PLGameplay
