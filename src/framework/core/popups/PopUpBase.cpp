/*
 * Opens, counts and closes pop-ups. A clone is placed on the canvas, then InitialiseBase counts it
 * and subscribes it to the back event. Close leads, at once or after the outro, to FinishClose,
 * which runs the callback and destroys the object. The count drops in OnDestroy, not in Close, so
 * a pop-up still counts while its outro plays.
 */
#include "src/framework/core/popups/PopUpBase.hpp"

#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "src/framework/core/base/CoreEvents.hpp"
#include "src/framework/audio/AudioSoundList.hpp"
#include "src/framework/core/locator/Plimso.hpp"
#include "src/framework/core/popups/UIEvents.hpp"

namespace PLCore::UI {

ENGINE_REGISTER_ABSTRACT(PopUpBase, "PLCore.UI.PopUpBase")

namespace {
const bool kResetRegistered = (engine::StaticState::OnReset([] { PopUpBase::ResetForTests(); }), true);
}  // namespace

void PopUpBase::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Method("OnClosedPopUpPressed", &PopUpBase::OnClosedPopUpPressed);
}

engine::SceneObject* PopUpBase::CloneFromPath(const std::string& path) {
  const engine::SceneObject* popupTemplate = engine::Resources::Load(path);
  return popupTemplate ? engine::Instantiate(popupTemplate) : nullptr;
}

bool PopUpBase::PlaceOnCanvas(engine::SceneObject* clone) {
  // The core access is null until start-up has created it; the placing then fails and
  // InitialisePopup returns null.
  CoreAccess* core = Umbrella::Instance().Core();
  engine::Canvas* canvas = core ? core->GetCanvas() : nullptr;
  if (!canvas || !clone) return false;
  engine::SceneObject* canvasObject = canvas->sceneObject();
  clone->SetParent(canvasObject, false);
  // The clone is already among the children here, so with 4 children its last index is 3.
  clone->SetSiblingIndex(static_cast<int>(canvasObject->childCount()) - 1);
  return true;
}

void PopUpBase::InitialiseBase(ClosedCallback closedCallback) {
  m_closedcallback = std::move(closedCallback);
  // A pop-up counts once, however often it is initialised.
  if (!m_counted) {
    m_counted = true;
    ++s_popupsActive;
  }
  m_uiAnimator = GetComponent<UIAnimator>();
  Events::UIEvents::SendPopUpShownEvent(s_popupsActive);
  // Removing first keeps a repeated initialisation from subscribing twice, which would handle one
  // back press twice.
  Events::CoreEvents::SystemBackPressed.Remove(this, &PopUpBase::HandleBackPressed);
  Events::CoreEvents::SystemBackPressed.Add(this, &PopUpBase::HandleBackPressed);
}

void PopUpBase::Close() {
  PlayCloseSound();
  UIAnimator* animator = m_uiAnimator.get();
  if (animator && animator->HasAnimationStateWithName(ANIM_OUTRO)) {
    // The pop-up may be destroyed before the outro ends, so the callback holds a Ref and tests it
    // instead of capturing this.
    engine::Ref<PopUpBase> self(this);
    const bool playing = animator->PlayAnimation(
        ANIM_OUTRO,
        [self] {
          if (PopUpBase* popup = self.get()) popup->FinishClose();
        },
        0.0f, false);
    // An "Outro" that cannot play (state machine stopped or missing) would keep the
    // pop-up open for good; it closes at once instead.
    if (playing) return;
  }
  FinishClose();
}

void PopUpBase::FinishClose() {
  // The callback leaves the member before it runs, so a FinishClose entered again from inside it
  // finds nothing to call. A moved-from std::function has an unspecified value, hence the explicit
  // null.
  ClosedCallback callback = std::move(m_closedcallback);
  m_closedcallback = nullptr;
  if (callback) callback();
  if (engine::World* world = engine::World::Current(); world && sceneObject()) world->Destroy(sceneObject());
}

void PopUpBase::PlayCloseSound() {
  // Before start-up has created the audio manager there is nothing to play with.
  AudioAccess* audio = Umbrella::Instance().Audio();
  if (!audio || !audio->Manager()) return;
  PLAudio::AudioSoundList* soundList = audio->AudioSoundList();
  if (!soundList) return;
  Plimso::PlaySFX(&soundList->ButtonNegative, 0, true, false, {}, PLAudio::AudioManager::CHANNEL_SFX, 1.0f);
}

void PopUpBase::HandleBackPressed() {
  // With two pop-ups open each handler sees a count of 2, so a back press closes neither.
  if (s_popupsActive == 1 && AllowHardBackButtonPress()) Close();
}

void PopUpBase::OnDestroy() {
  BaseBehaviour::OnDestroy();
  // Clearing the flag with the decrement ties each pop-up to one count up and one down; the event
  // then reports how many remain.
  if (m_counted) {
    m_counted = false;
    --s_popupsActive;
    Events::UIEvents::SendPopUpClosedEvent(s_popupsActive);
  }
  // A handler left behind would be called on a destroyed object at the next back press.
  Events::CoreEvents::SystemBackPressed.Remove(this, &PopUpBase::HandleBackPressed);
}

}  // namespace PLCore::UI
