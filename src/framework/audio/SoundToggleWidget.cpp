/*
 * Flips the music switch, copies the new value to the effects switch, and redraws by reading the
 * switch back from the audio service, so the look follows the stored state.
 */
#include "src/framework/audio/SoundToggleWidget.hpp"

#include "src/framework/core/locator/Umbrella.hpp"

namespace PLGameplay {

ENGINE_REGISTER(SoundToggleWidget, "PLGameplay.SoundToggleWidget")

void SoundToggleWidget::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_on", m_on);
  v.Field("m_off", m_off);
  v.Method("OnMusicTooglePressed", &SoundToggleWidget::OnMusicTooglePressed);
}

// Besides a press, this is the one refresh in the class, so a switch changed elsewhere shows here
// only after the next press.
void SoundToggleWidget::Start() { RefreshLook(); }

void SoundToggleWidget::OnMusicTooglePressed() {
  PLCore::AudioAccess* audio = PLCore::Umbrella::Instance().Audio();
  if (!audio) return;
  const bool on = !audio->MusicEnabled();
  audio->SetMusicEnabled(on);
  audio->SetSFXEnabled(on);
  RefreshLook();
}

void SoundToggleWidget::RefreshLook() {
  PLCore::AudioAccess* audio = PLCore::Umbrella::Instance().Audio();
  if (!audio) return;
  const bool musicOn = audio->MusicEnabled();
  if (engine::SceneObject* on = m_on.get()) on->SetActive(musicOn);
  if (engine::SceneObject* off = m_off.get()) off->SetActive(!musicOn);
}

}  // namespace PLGameplay
