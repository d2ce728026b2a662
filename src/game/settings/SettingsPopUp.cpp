#include "src/game/settings/SettingsPopUp.hpp"

#include "src/framework/core/locator/Umbrella.hpp"
#include "src/game/settings/HoldToBoost.hpp"
#include "src/game/settings/NewGame.hpp"

ENGINE_REGISTER(SettingsPopUp, "SettingsPopUp")
ENGINE_REGISTER(SettingsButton, "SettingsButton")

namespace {

void Show(engine::Text* label, bool on) {
  if (label) label->SetText(on ? "On" : "Off");
}

}  // namespace

void SettingsPopUp::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_musicState", m_musicState);
  v.Field("m_effectsState", m_effectsState);
  v.Field("m_vibrationState", m_vibrationState);
  v.Field("m_boostState", m_boostState);
  v.Field("m_confirmNewGame", m_confirmNewGame);
  v.Field("m_newGameButton", m_newGameButton);
  v.Method("ToggleMusic", &SettingsPopUp::ToggleMusic);
  v.Method("ToggleEffects", &SettingsPopUp::ToggleEffects);
  v.Method("ToggleVibration", &SettingsPopUp::ToggleVibration);
  v.Method("ToggleBoost", &SettingsPopUp::ToggleBoost);
  v.Method("AskNewGame", &SettingsPopUp::AskNewGame);
  v.Method("ConfirmNewGame", &SettingsPopUp::ConfirmNewGame);
  v.Method("CancelNewGame", &SettingsPopUp::CancelNewGame);
  v.Method("CloseSettings", &SettingsPopUp::CloseSettings);
}

void SettingsPopUp::Start() {
  if (engine::SceneObject* confirm = m_confirmNewGame.get()) confirm->SetActive(false);
  // Where the host cannot start over, the choice is not offered.
  if (engine::SceneObject* newGame = m_newGameButton.get()) newGame->SetActive(NewGame::Available());
  Refresh();
}

void SettingsPopUp::Refresh() {
  const PLCore::Umbrella& umbrella = PLCore::Umbrella::Instance();
  if (PLCore::AudioAccess* audio = umbrella.Audio()) {
    Show(m_musicState.get(), audio->MusicEnabled());
    Show(m_effectsState.get(), audio->SFXEnabled());
  }
  if (PLCore::HapticsAccess* haptics = umbrella.Haptics()) Show(m_vibrationState.get(), haptics->GetEnabled());
  Show(m_boostState.get(), HoldToBoost::Enabled());
}

void SettingsPopUp::ToggleMusic() {
  if (PLCore::AudioAccess* audio = PLCore::Umbrella::Instance().Audio()) audio->SetMusicEnabled(!audio->MusicEnabled());
  Refresh();
}

void SettingsPopUp::ToggleEffects() {
  if (PLCore::AudioAccess* audio = PLCore::Umbrella::Instance().Audio()) audio->SetSFXEnabled(!audio->SFXEnabled());
  Refresh();
}

void SettingsPopUp::ToggleVibration() {
  if (PLCore::HapticsAccess* haptics = PLCore::Umbrella::Instance().Haptics())
    haptics->SetEnabled(!haptics->GetEnabled());
  Refresh();
}

void SettingsPopUp::ToggleBoost() {
  HoldToBoost::SetEnabled(!HoldToBoost::Enabled());
  Refresh();
}

void SettingsPopUp::AskNewGame() {
  if (engine::SceneObject* confirm = m_confirmNewGame.get()) confirm->SetActive(true);
}

void SettingsPopUp::CancelNewGame() {
  if (engine::SceneObject* confirm = m_confirmNewGame.get()) confirm->SetActive(false);
}

void SettingsPopUp::ConfirmNewGame() {
  CancelNewGame();
  NewGame::Request();
}

void SettingsButton::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_popUp", m_popUp);
  v.Method("OpenSettings", &SettingsButton::OpenSettings);
}

void SettingsButton::OpenSettings() {
  if (m_open) return;
  SettingsPopUp* popUpTemplate = m_popUp.get();
  if (!popUpTemplate) return;
  m_open = engine::Ref<SettingsPopUp>(PLCore::UI::PopUpBase::ShowPopup<SettingsPopUp>(popUpTemplate->sceneObject()));
}
