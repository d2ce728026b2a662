#pragma once
// A persisted level counter for level-based games, kept under "CurrentLevel".
// Every change is written at once; nothing is broadcast.
#include <cstdint>
#include <string_view>

#include "src/framework/core/base/MonoSingleton.hpp"

namespace PLGameplay {

class GameProgressManager : public PLCore::Utils::MonoSingleton<GameProgressManager> {
  ENGINE_OBJECT(GameProgressManager, PLCore::Utils::MonoSingleton<GameProgressManager>)
 public:
  static constexpr std::string_view LEVEL_KEY = "CurrentLevel";

  // The singleton's level (0 when no singleton can be had, as while quitting).
  static int32_t Level();

  void Init() override;
  void LevelCompleted();
  void SetLevel(int32_t level);

 private:
  int32_t m_currentLevel = 0;
};

}  // namespace PLGameplay
