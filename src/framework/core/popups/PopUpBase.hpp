#pragma once
// Common base of the pop-ups: small windows shown above the current screen. A
// pop-up template is cloned, placed as the last child of the core UI's canvas (so
// it is drawn above the screens and earlier pop-ups), counted while it lives, and
// closed through its "Outro" state when its animator knows one.
//
// The open count covers the pop-ups that were initialised and are not yet
// destroyed; a clone that was never initialised (no canvas, or the template lacks
// the requested class) is not counted, also not when it is destroyed later.
// The closed-callback runs at most once per pop-up.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/content/Instantiate.hpp"
#include "engine/core/SceneObject.hpp"
#include "src/framework/core/base/BaseBehaviour.hpp"
#include "src/framework/core/uianimator/UIAnimator.hpp"

namespace PLCore::UI {

class PopUpBase : public Utils::BaseBehaviour {
  ENGINE_OBJECT(PopUpBase, Utils::BaseBehaviour)
 public:
  using ClosedCallback = std::function<void()>;

  // Not played by the base class; a pop-up's opening is whatever its animator plays first.
  static constexpr const char* ANIM_INTRO = "Intro";
  static constexpr const char* ANIM_OUTRO = "Outro";

  // Loads the template at a resource path, clones it and initialises the clone.
  // Null when the path names no template (logged), or as InitialisePopup.
  template <class T>
  static T* ShowPopup(const std::string& path, ClosedCallback closedCallback = {}) {
    return InitialisePopup<T>(CloneFromPath(path), std::move(closedCallback));
  }
  template <class T>
  static T* ShowPopup(const engine::SceneObject* popupTemplate, ClosedCallback closedCallback = {}) {
    return InitialisePopup<T>(popupTemplate ? engine::Instantiate(popupTemplate) : nullptr,
                              std::move(closedCallback));
  }
  // Places the clone on the canvas and initialises its T. Null without a canvas or
  // a clone (the clone is then left where it is), or when the clone has no T (it
  // stays on the canvas, uncounted).
  template <class T>
  static T* InitialisePopup(engine::SceneObject* clone, ClosedCallback closedCallback = {}) {
    if (!PlaceOnCanvas(clone)) return nullptr;
    T* popup = clone->GetComponent<T>();
    if (popup) popup->InitialiseBase(std::move(closedCallback));
    return popup;
  }

  static bool IsTherePopupActive() { return s_popupsActive > 0; }
  static int32_t NumPopupsActive() { return s_popupsActive; }
  // Process-wide state goes back to its start (tests only).
  static void ResetForTests() { s_popupsActive = 0; }

  void InitialiseBase(ClosedCallback closedCallback);
  // Plays the negative button sound, then closes through "Outro" when the animator
  // knows it (the pop-up stays until the state has finished), otherwise at once.
  void Close();
  // Entry point for a close control.
  void OnClosedPopUpPressed() { Close(); }
  // The system back event closes the only open pop-up, if it allows that.
  void HandleBackPressed();
  virtual bool AllowHardBackButtonPress() { return true; }

  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 protected:
  static inline int32_t s_popupsActive = 0;

  ClosedCallback m_closedcallback;
  engine::Ref<UIAnimator> m_uiAnimator;

 private:
  static engine::SceneObject* CloneFromPath(const std::string& path);
  // Moves the clone under the core UI's canvas as its last child.
  static bool PlaceOnCanvas(engine::SceneObject* clone);
  static void PlayCloseSound();
  void FinishClose();

  bool m_counted = false;
};

}  // namespace PLCore::UI
