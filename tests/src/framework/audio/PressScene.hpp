#pragma once
// A screen-covering UI (1080x1920 at scale 1) with an event system and scripted
// input, for the feedback that presses on selectable controls give: buttons and
// plain images placed in canvas pixels, and taps on their centres.
#include "engine/core/Screen.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace audio_rig {

class PressScene {
 public:
  explicit PressScene(engine::World& world) : input_(engine::ScriptedInput::Install(world)) {
    engine::Screen::SetSize(1080, 1920);
    canvas_ = engine::SceneObject::Create("Canvas");
    engine::RectTransform::Ensure(*canvas_);
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }

  // A 200x100 box whose lower-left corner is at (x, y), drawn with an image.
  engine::SceneObject* AddImage(const char* name, float x, float y) {
    engine::SceneObject* object = engine::SceneObject::Create(name, canvas_);
    engine::RectTransform* rect = engine::RectTransform::Ensure(*object);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({x, y});
    rect->SetSizeDelta({200, 100});
    object->AddComponent<engine::Image>();
    return object;
  }
  engine::Button* AddButton(const char* name, float x, float y, const char* tag = "") {
    engine::SceneObject* object = AddImage(name, x, y);
    object->SetTag(tag);
    return object->AddComponent<engine::Button>();
  }

  // Pointer down (and, for a tap, up) over the box at (x, y) in the next frame.
  void Tap(float x, float y) { input_.Tap(x + 100, y + 50); }
  void Press(float x, float y) { input_.Press(x + 100, y + 50); }
  void Release(float x, float y) { input_.Release(x + 100, y + 50); }

 private:
  engine::ScriptedInput& input_;
  engine::SceneObject* canvas_ = nullptr;
};

}  // namespace audio_rig
