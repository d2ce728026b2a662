#pragma once
// Puts the game screen's panels where HudArrangement says for the current screen,
// and sets the canvas's scale to match, before the first frame and whenever the
// screen's size, safe area or density changes (a resized window, a turned phone).
// The level-up button lives on the scene's canvas and is reached through the
// experience manager. The camera reads the playfield the panels leave free.
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/RectTransform.hpp"
#include "src/game/hud/layout/HudArrangement.hpp"

class HudLayout : public engine::Behaviour {
  ENGINE_OBJECT(HudLayout, engine::Behaviour)
 public:
  // Lays the panels out now for the current screen.
  void Apply();
  const HudArrangement& arrangement() const { return arrangement_; }
  // The screen pixels no panel covers (the whole screen before the first layout).
  engine::Rect playfield() const;
  // Bumped by every layout, so a reader can tell a new one from the last it saw.
  uint32_t version() const { return version_; }

  void Start() override;
  void Update() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  struct ScreenShape {
    int width = 0, height = 0;
    engine::Rect safe;
    float dpi = 0;
    bool operator==(const ScreenShape&) const = default;
  };
  static ScreenShape CurrentScreen();

  // The panels' objects (each with a rect transform).
  engine::Ref<engine::SceneObject> m_bank, m_xpBar, m_tapHint, m_speedometre, m_settings;
  std::vector<engine::Ref<engine::SceneObject>> m_buttons, m_hints;
  HudArrangement arrangement_;
  ScreenShape applied_;
  bool laidOut_ = false;
  uint32_t version_ = 0;
};
