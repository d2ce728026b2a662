/*
 * Shows and flips the player's options, and offers two actions that ask first: starting a new game
 * and replacing the progress with a pasted code. Each toggle writes to the owner of the setting
 * and then calls Refresh, which rereads them all. Copying and pasting go through the system
 * clipboard, whose answers arrive in OnCopied and OnPasted. A readable code waits in m_pasted
 * until ConfirmPaste hands it on or CancelPaste drops it. SettingsButton opens the pop-up from its
 * template.
 */
#include "src/game/settings/SettingsPopUp.hpp"

#include "src/framework/core/locator/Umbrella.hpp"
#include "src/game/settings/HoldToBoost.hpp"
#include "src/game/settings/NewGame.hpp"
#include "src/game/transfer/ReplaceProgress.hpp"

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
  v.Field("m_transferStatus", m_transferStatus);
  v.Field("m_pasteButton", m_pasteButton);
  v.Field("m_confirmPaste", m_confirmPaste);
  v.Field("m_pasteSummary", m_pasteSummary);
  v.Method("CloseSettings", &SettingsPopUp::CloseSettings);
  v.Method("CopyProgress", &SettingsPopUp::CopyProgress);
  v.Method("PasteProgress", &SettingsPopUp::PasteProgress);
  v.Method("ConfirmPaste", &SettingsPopUp::ConfirmPaste);
  v.Method("CancelPaste", &SettingsPopUp::CancelPaste);
}

void SettingsPopUp::Start() {
  if (engine::SceneObject* confirm = m_confirmNewGame.get()) confirm->SetActive(false);
  // Where the host cannot start over, the choice is not offered.
  if (engine::SceneObject* newGame = m_newGameButton.get()) newGame->SetActive(NewGame::Available());
  // Both questions start hidden whatever the scene sets, as nothing has been asked or pasted yet.
  if (engine::SceneObject* confirm = m_confirmPaste.get()) confirm->SetActive(false);
  if (engine::SceneObject* paste = m_pasteButton.get()) paste->SetActive(ReplaceProgress::Available());
  SetStatus("");
  Refresh();
}

// Asks the owners for their state instead of keeping copies, so the labels show what a setter
// really left behind. Where the audio or haptics service is missing, its labels keep their present
// text.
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
  // HoldToBoost looks the option up on each update while a finger is down, so the change takes
  // effect even in the middle of a hold.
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
  // The question goes away whatever Request returns; it returns false when the host has installed
  // no handler, and then nothing else happens.
  CancelNewGame();
  NewGame::Request();
}

void SettingsPopUp::SetStatus(const std::string& text) {
  if (engine::Text* status = m_transferStatus.get()) status->SetText(text);
}

void SettingsPopUp::CopyProgress() {
  // Switches and statistics wait in the framework's buckets until a save: the code
  // must carry them as they are now.
  if (PLCore::CoreAccess* core = PLCore::Umbrella::Instance().Core()) core->SaveBucketData();
  const std::string code = ProgressCode::Make(ProgressCode::Collect(engine::SettingsStore::Instance()));
  // Set before the write begins, so that an answer given at once replaces this text and is not
  // overwritten by it.
  SetStatus("Copying...");
  // The browser answers later: by then the pop-up may be gone.
  engine::Ref<SettingsPopUp> self(this);
  engine::platform::SystemClipboard().Write(code, [self](const engine::platform::ClipboardResult& result) {
    if (SettingsPopUp* popUp = self.get()) popUp->OnCopied(result);
  });
}

void SettingsPopUp::OnCopied(const engine::platform::ClipboardResult& result) {
  // No error: the player closed the browser's copy box.
  if (result.ok) SetStatus("Copied");
  else SetStatus(result.error.empty() ? "" : "Not copied: " + result.error);
}

void SettingsPopUp::PasteProgress() {
  // Drops a code still waiting for its answer, so a read that fails or is refused cannot leave the
  // earlier one to be confirmed.
  CancelPaste();
  SetStatus("Reading the code...");
  engine::Ref<SettingsPopUp> self(this);
  engine::platform::SystemClipboard().Read([self](const engine::platform::ClipboardResult& result) {
    if (SettingsPopUp* popUp = self.get()) popUp->OnPasted(result);
  });
}

void SettingsPopUp::OnPasted(const engine::platform::ClipboardResult& result) {
  if (!result.ok) {
    // No error: the player closed the paste box.
    SetStatus(result.error.empty() ? "" : "Nothing pasted: " + result.error);
    return;
  }
  // The reading holds either values or the reason for refusing them; a refused code never reaches
  // m_pasted.
  ProgressCode::Reading reading = ProgressCode::Read(result.text);
  if (!reading.values) {
    SetStatus("Refused: " + reading.error + ". Nothing was changed.");
    return;
  }
  SetStatus("");
  if (engine::Text* summary = m_pasteSummary.get())
    summary->SetText("Replace your progress with this code's?\n" +
                     ProgressCode::Describe(ProgressCode::Summarise(*reading.values)) +
                     "\nYours is kept aside, not deleted.");
  // Moved only after the summary has been built from the same values. Nothing is replaced yet:
  // they stay here until the player answers.
  m_pasted = std::move(reading.values);
  if (engine::SceneObject* confirm = m_confirmPaste.get()) confirm->SetActive(true);
}

void SettingsPopUp::CancelPaste() {
  m_pasted.reset();
  if (engine::SceneObject* confirm = m_confirmPaste.get()) confirm->SetActive(false);
}

void SettingsPopUp::ConfirmPaste() {
  // Taken out first because CancelPaste resets m_pasted. That reset is needed even after the move:
  // a moved-from optional still counts as holding a value, so without it a second confirmation
  // would go on with emptied values instead of returning below.
  std::optional<ProgressCode::Values> values = std::move(m_pasted);
  CancelPaste();
  if (!values) return;
  // Only a refused request leaves a message, since the question is already hidden by then.
  if (!ReplaceProgress::Request(std::move(*values))) SetStatus("Progress cannot be replaced here.");
}

void SettingsButton::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_popUp", m_popUp);
  v.Method("OpenSettings", &SettingsButton::OpenSettings);
}

void SettingsButton::OpenSettings() {
  // Remembers the pop-up opened last, so pressing the button again while it is up does not stack a
  // second one.
  if (m_open) return;
  SettingsPopUp* popUpTemplate = m_popUp.get();
  if (!popUpTemplate) return;
  m_open = engine::Ref<SettingsPopUp>(PLCore::UI::PopUpBase::ShowPopup<SettingsPopUp>(popUpTemplate->sceneObject()));
}
