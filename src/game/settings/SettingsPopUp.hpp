#pragma once
// The settings: the music, effects and vibration switches (the framework's own
// stored switches, reached through the service locator, so what they store means
// what it always meant), the "hold to boost" option, and "new game" behind a
// confirmation. Each switch's label shows "On" or "Off" as stored. "Copy progress"
// puts the progress code on the clipboard; "paste progress" reads one, shows what
// it holds and replaces the progress only once that is confirmed. It pauses
// nothing and, as every pop-up, closes with the back event.
#include <optional>

#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "engine/platform/Clipboard.hpp"
#include "src/framework/core/popups/PopUpBase.hpp"
#include "src/game/transfer/ProgressCode.hpp"

class SettingsPopUp : public PLCore::UI::PopUpBase {
  ENGINE_OBJECT(SettingsPopUp, PLCore::UI::PopUpBase)
 public:
  void ToggleMusic();
  void ToggleEffects();
  void ToggleVibration();
  void ToggleBoost();
  // "New game" shows the confirmation; only its yes starts over.
  void AskNewGame();
  void ConfirmNewGame();
  void CancelNewGame();
  void CloseSettings() { Close(); }

  // The current progress (the store committed first) as a code on the clipboard.
  void CopyProgress();
  // Reads a code from the clipboard: a good one is shown for confirmation, a bad
  // one is refused with its reason; neither changes anything yet.
  void PasteProgress();
  void ConfirmPaste();
  void CancelPaste();

  // Shows every switch as stored.
  void Refresh();

  void Start() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Ref<engine::Text> m_musicState, m_effectsState, m_vibrationState, m_boostState;
  engine::Ref<engine::SceneObject> m_confirmNewGame;
  engine::Ref<engine::SceneObject> m_newGameButton;
  engine::Ref<engine::Text> m_transferStatus;
  engine::Ref<engine::SceneObject> m_pasteButton;
  engine::Ref<engine::SceneObject> m_confirmPaste;
  engine::Ref<engine::Text> m_pasteSummary;

  void SetStatus(const std::string& text);
  void OnCopied(const engine::platform::ClipboardResult& result);
  void OnPasted(const engine::platform::ClipboardResult& result);
  // The code read and waiting for the player's yes.
  std::optional<ProgressCode::Values> m_pasted;
};

// The HUD's gear button: opens the settings unless they are already open.
class SettingsButton : public engine::Behaviour {
  ENGINE_OBJECT(SettingsButton, engine::Behaviour)
 public:
  void OpenSettings();
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Ref<SettingsPopUp> m_popUp;
  engine::Ref<SettingsPopUp> m_open;
};
