/*
 * Subscribes to the kit's static level-up event in Awake and drops it in OnDestroy, so pop-ups
 * appear only between the two, while Start deals only with the music.
 */
#include "src/game/flow/GameScreen.hpp"

#include "engine/content/Instantiate.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/core/locator/Plimso.hpp"
#include "src/kit/gameplay/ExperienceManager.hpp"
#include "src/game/hud/xpbar/LevelUpPopUp.hpp"

ENGINE_REGISTER(GameScreen, "GameScreen")

void GameScreen::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("popUp", popUp);
}

void GameScreen::Awake() { PLGameplay::ExperienceManager::LevelUp.Add(this, &GameScreen::LevelUp); }

void GameScreen::Start() {
  PLCore::Umbrella& u = PLCore::Umbrella::Instance();
  // Either the audio manager or its sound list may be absent, and then the screen runs without
  // music.
  if (!u.Audio() || !u.Audio()->AudioSoundList()) return;
  PLCore::Plimso::PlayMusic(&u.Audio()->AudioSoundList()->MusicMain, 0, true, true, {},
                            PLAudio::AudioManager::CHANNEL_MUSIC, 1.0f);
}

// The event is static and outlives the screen, so the handler has to be taken out here.
void GameScreen::OnDestroy() { PLGameplay::ExperienceManager::LevelUp.Remove(this, &GameScreen::LevelUp); }

void GameScreen::LevelUp(int32_t /*level*/, int32_t reward) {
  if (!popUp) return;
  engine::SceneObject* clone = engine::Instantiate(popUp->sceneObject(), sceneObject(), false);
  if (auto* shown = clone ? clone->GetComponent<LevelUpPopUp>() : nullptr) shown->Config(reward);
}
