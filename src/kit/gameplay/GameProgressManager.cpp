/*
 * Keeps one level number in memory and mirrors its changes to the settings store. Init loads it,
 * with 0 as the default, and LevelCompleted goes through SetLevel so that it is stored too.
 */
#include "src/kit/gameplay/GameProgressManager.hpp"

#include "engine/storage/SettingsStore.hpp"
#include "src/kit/bank/SaturatingMath.hpp"

namespace PLGameplay {

ENGINE_REGISTER(GameProgressManager, "PLGameplay.GameProgressManager")

int32_t GameProgressManager::Level() {
  GameProgressManager* self = Instance();
  return self ? self->m_currentLevel : 0;
}

void GameProgressManager::Init() { m_currentLevel = engine::SettingsStore::Instance().GetInt(LEVEL_KEY, 0); }

void GameProgressManager::LevelCompleted() { SetLevel(SaturatingAdd(m_currentLevel, int32_t{1})); }

void GameProgressManager::SetLevel(int32_t level) {
  m_currentLevel = level;
  engine::SettingsStore::Instance().SetInt(LEVEL_KEY, m_currentLevel);
}

}  // namespace PLGameplay
