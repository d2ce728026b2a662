// Pop-ups placed above the screens of the core UI's canvas: counting and the UI
// events, closing with and without an "Outro" state, the back event, the
// information and force-connection pop-ups, the transition pop-up's own close
// control, and the failures that leave a clone uncounted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "src/framework/core/base/CoreEvents.hpp"
#include "src/framework/core/locator/Plimso.hpp"
#include "src/framework/core/popups/PopUpForceConnection.hpp"
#include "src/framework/core/popups/PopUpInfo.hpp"
#include "src/framework/core/popups/PopUpTransition.hpp"
#include "src/framework/core/popups/UIEvents.hpp"
#include "tests/src/framework/core/popups/PopUpScene.hpp"

namespace {

using PLCore::Events::CoreEvents;
using PLCore::Events::UIEvents;
using PLCore::UI::PopUpBase;
using PLCore::UI::PopUpForceConnection;
using PLCore::UI::PopUpInfo;
using popup_test::PopupPath;
using popup_test::PopUpScene;

class PopUpTest : public ::testing::Test {
 protected:
  // The scene member is complete before this body runs, so the listeners are added to events of a
  // world that is already up. Each one records the number the event carries.
  PopUpTest() {
    UIEvents::PopUpShown.Add([this](int32_t n) { shown.push_back(n); });
    UIEvents::PopUpClosed.Add([this](int32_t n) { closed.push_back(n); });
  }
  // The callback is moved through to ShowPopup; left out, it is empty and closing simply has
  // nothing to call.
  PopUpInfo* Open(const char* name, PopUpBase::ClosedCallback callback = {}) {
    return PopUpBase::ShowPopup<PopUpInfo>(PopupPath(name), std::move(callback));
  }

  // Declared before the scene: the pop-ups still report while the world goes.
  std::vector<int32_t> shown;
  std::vector<int32_t> closed;
  PopUpScene scene;
};

TEST_F(PopUpTest, EachOpenedPopUpIsCountedAndDrawnAboveTheScreenAndEarlierPopUps) {
  EXPECT_FALSE(PopUpBase::IsTherePopupActive());
  PopUpInfo* first = Open("InfoWithOutro");
  PopUpInfo* second = Open("InfoWithoutOutro");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(scene.CanvasChildren(),
            (std::vector<std::string>{"Screen", "InfoWithOutro(Clone)", "InfoWithoutOutro(Clone)"}));
  EXPECT_TRUE(PopUpBase::IsTherePopupActive());
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
  // The event carries the number of pop-ups open after the change, not an identity, so two
  // openings report 1 and then 2.
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(closed.empty());
}

TEST_F(PopUpTest, ClosingWithoutOutroCallsBackAtOnceAndCountsDownAtDestruction) {
  int calls = 0;
  PopUpInfo* popup = Open("InfoWithoutOutro", [&] { ++calls; });
  // A Ref turns false once its object is destroyed, so it can still be asked after the step, when
  // the plain pointer must not be used.
  engine::Ref<PopUpInfo> ref(popup);
  scene.world.Step(5);
  popup->Close();
  // With no "Outro" state to wait for, the callback runs inside Close itself, before any frame
  // passes.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene.SfxClip(), scene.buttonNegative.get());
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);  // still there until the frame ends
  EXPECT_TRUE(ref);
  scene.world.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
  EXPECT_EQ(closed, std::vector<int32_t>{0});
  // Destruction must not run the callback again.
  EXPECT_EQ(calls, 1);
}

TEST_F(PopUpTest, ClosingWithOutroCallsBackWhenTheStateHasFinished) {
  int calls = 0;
  PopUpInfo* popup = Open("InfoWithOutro", [&] { ++calls; });
  engine::Ref<PopUpInfo> ref(popup);
  scene.world.Step(30);
  popup->Close();
  EXPECT_EQ(scene.SfxClip(), scene.buttonNegative.get());
  scene.world.Step(25);  // 0.42 s of a 0.5 s state
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(ref);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
  // Now 33 frames after the close, or 0.55 s, which is past the end of the state. The callback,
  // the destruction and the count all follow from that end.
  scene.world.Step(8);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(closed, std::vector<int32_t>{0});
}

TEST_F(PopUpTest, SecondCloseDuringOutroRestartsItAndStillCallsBackOnce) {
  int calls = 0;
  PopUpInfo* popup = Open("InfoWithOutro", [&] { ++calls; });
  engine::Ref<PopUpInfo> ref(popup);
  scene.world.Step(30);
  popup->Close();
  scene.world.Step(20);  // 0.33 s into the 0.5 s state
  popup->Close();
  // 20 frames are longer than the 0.25 s clip, so a clip playing now comes from the second close.
  EXPECT_EQ(scene.SfxClip(), scene.buttonNegative.get());
  // 45 frames, or 0.75 s, since the first close but 25 frames, or 0.42 s, since the second. The
  // pop-up being alive shows that the state started over.
  scene.world.Step(25);  // the first Outro would have ended by now
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(ref);
  // 35 frames after the second close is 0.58 s, so the restarted state has ended and the single
  // callback has run.
  scene.world.Step(10);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ref);
}

TEST_F(PopUpTest, SecondCloseWithoutOutroDoesNotCallBackTwice) {
  int calls = 0;
  PopUpInfo* popup = Open("InfoWithoutOutro", [&] { ++calls; });
  popup->Close();
  // The pop-up still exists until the frame ends, so a second Close, as from a double press,
  // reaches a live object and must find the callback already used.
  popup->Close();
  scene.world.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
  EXPECT_EQ(closed, std::vector<int32_t>{0});
}

TEST_F(PopUpTest, OutroThatCannotPlayClosesAtOnce) {
  int calls = 0;
  PopUpInfo* popup = Open("InfoWithOutro", [&] { ++calls; });
  // Stopping the animator makes the "Outro" impossible to play although the template has one.
  // Close must notice that and finish at once, since no end of the state would ever arrive.
  popup->GetComponent<PLCore::UI::UIAnimator>()->StopAnimator();
  popup->Close();
  EXPECT_EQ(calls, 1);
  scene.world.Step();
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, InfoPopUpBodyTextKeepsTheTemplateOrTakesTheOverride) {
  // An empty override means keep the template's text, not show an empty body.
  const struct {
    const char* overrideText;
    const char* expected;
  } cases[] = {{"", "Template body"}, {"Server down", "Server down"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.overrideText);
    PLCore::Plimso::ShowPopUpInfo({}, c.overrideText);
    // New pop-ups are added as the canvas's last child, so this finds the one just opened, which
    // ShowPopUpInfo does not return here.
    engine::SceneObject* last = scene.canvasObject->child(scene.canvasObject->childCount() - 1);
    PopUpInfo* info = last->GetComponent<PopUpInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetBodyText()->text(), c.expected);
  }
  // Nothing is closed between the two cases, so both pop-ups are still open.
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
}

TEST_F(PopUpTest, BackEventClosesOnlyASingleClosablePopUp) {
  PopUpInfo* info = Open("InfoWithoutOutro");
  engine::Ref<PopUpInfo> infoRef(info);
  auto* force = PopUpBase::ShowPopup<PopUpForceConnection>(PopupPath("ForceConnection"));
  engine::Ref<PopUpForceConnection> forceRef(force);
  CoreEvents::SendSystemBackPressedEvent();  // two open: none closes
  scene.world.Step();
  EXPECT_TRUE(infoRef);
  EXPECT_TRUE(forceRef);

  // Destroyed directly instead of closed, which leaves the force-connection pop-up as the single
  // open one. The back event is then refused by the pop-up itself and not because of the count.
  scene.world->Destroy(info->sceneObject());
  scene.world.Step();
  CoreEvents::SendSystemBackPressedEvent();  // the force-connection pop-up ignores it
  scene.world.Step();
  EXPECT_TRUE(forceRef);

  // No frame passes between this and the next opening, so the old pop-up is still finishing. The
  // step further down brings the count to 1, which the back event needs before it closes anything.
  scene.world->Destroy(force->sceneObject());
  PopUpInfo* single = Open("InfoWithoutOutro");
  engine::Ref<PopUpInfo> singleRef(single);
  scene.world.Step();
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
  CoreEvents::SendSystemBackPressedEvent();
  scene.world.Step();
  EXPECT_FALSE(singleRef);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
  // Destroyed pop-ups no longer listen.
  EXPECT_FALSE(CoreEvents::SystemBackPressed.HasListeners());
}

TEST_F(PopUpTest, ForceConnectionPopUpOnAConnectedDeviceClosesAfterItsFirstCheck) {
  auto* force = PopUpBase::ShowPopup<PopUpForceConnection>(PopupPath("ForceConnection"));
  engine::Ref<PopUpForceConnection> ref(force);
  scene.world.Step(54);  // 0.9 s
  EXPECT_TRUE(ref);
  // 54 + 12 frames make 1.1 s, so the two checks place the closing between 0.9 s and 1.1 s after
  // opening.
  scene.world.Step(12);
  EXPECT_FALSE(ref);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, TransitionPopUpClosesThroughItsOwnControl) {
  auto* transition = PopUpBase::ShowPopup<PopUpTransition>(PopUpTransition::TEMPLATE_PATH);
  ASSERT_NE(transition, nullptr);
  engine::Ref<PopUpTransition> ref(transition);
  scene.world.Step(30);
  // The middle of the 1080 by 1920 screen.
  scene.input.Tap(540, 960);
  scene.world.Step(2);  // the press closes; the next update sees "Outro" shown
  EXPECT_EQ(transition->GetComponent<PLCore::UI::UIAnimator>()->GetCurrentAnim(), "Outro");
  // 40 frames let the "Outro" run to its end; the transition pointer must not be read after this.
  scene.world.Step(40);
  EXPECT_FALSE(ref);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, TemplateWithoutTheRequestedClassIsPlacedButNeverCounted) {
  // The clone is made and placed before its class is looked up, so a mismatch returns null but
  // leaves the clone on the canvas. The caller gets no pointer to remove it with.
  auto* wrong = PopUpBase::ShowPopup<PopUpForceConnection>(PopupPath("InfoWithoutOutro"));
  EXPECT_EQ(wrong, nullptr);
  EXPECT_EQ(scene.CanvasChildren().back(), "InfoWithoutOutro(Clone)");
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
  EXPECT_TRUE(shown.empty());
  // Its own pop-up class was never initialised, so its destruction counts nothing down.
  PopUpInfo* counted = Open("InfoWithoutOutro");
  // The counted pop-up was opened last and is the last child, so the uncounted clone is the one
  // before it.
  engine::SceneObject* uncounted = scene.canvasObject->child(scene.canvasObject->childCount() - 2);
  scene.world->Destroy(uncounted);
  scene.world.Step();
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
  // The count stays at 1 and no event is sent, because a pop-up counts down at destruction only if
  // it was counted at opening.
  EXPECT_TRUE(closed.empty());
  counted->Close();
  scene.world.Step();
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, MissingPathOpensNothing) {
  engine::LogCapture log;
  EXPECT_EQ(Open("Missing"), nullptr);
  // The log names the full path that was asked for, so a wrong prefab name can be traced from the
  // message.
  EXPECT_TRUE(log.Contains("Prefabs/Popups/Missing")) << log.Dump();
  EXPECT_EQ(scene.CanvasChildren(), std::vector<std::string>{"Screen"});
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST(PopUpWithoutServices, NoCanvasLeavesTheCloneUncountedWhereItIs) {
  // Core UI is missing from the locator, so ShowPopup finds no canvas. It has already made the
  // clone by then, which stays in the world outside the canvas and is not counted.
  PopUpScene scene({.audio = false, .coreUI = false});
  EXPECT_EQ(PopUpBase::ShowPopup<PopUpInfo>(PopupPath("InfoWithoutOutro")), nullptr);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
  EXPECT_EQ(scene.CanvasChildren(), std::vector<std::string>{"Screen"});
  EXPECT_NE(scene.world->FindObject("InfoWithoutOutro(Clone)"), nullptr);
  // Without core UI the information pop-up is not shown either.
  PLCore::Plimso::ShowPopUpInfo({}, "text");
  EXPECT_EQ(scene.CanvasChildren(), std::vector<std::string>{"Screen"});
}

TEST(PopUpWithoutServices, ClosingBeforeTheAudioManagerExistsIsSilent) {
  PopUpScene scene({.audio = false});
  int calls = 0;
  PopUpInfo* popup = PopUpBase::ShowPopup<PopUpInfo>(PopupPath("InfoWithoutOutro"), [&] { ++calls; });
  // The locator has no audio access object at this point, so Close has to skip the sound and still
  // run the callback.
  popup->Close();
  EXPECT_EQ(calls, 1);
  scene.world.Step();
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST(PopUpCount, StartsAtZeroInEveryWorld) {
  {
    // This world ends with a pop-up still open. The count is shared by the whole process, so it
    // must not carry the 1 over into the next world.
    PopUpScene scene;
    PopUpBase::ShowPopup<PopUpInfo>(PopupPath("InfoWithoutOutro"));
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
  }
  PopUpScene next;
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

}  // namespace
