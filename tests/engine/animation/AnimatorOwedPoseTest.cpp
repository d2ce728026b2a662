// An animator that moves only transforms owes its pose after a step instead of
// writing it. Whatever is done with the transforms afterwards must see what the
// written pose would have left: each script here runs twice, once with an observer
// that looks at every transform after every frame (so every pose is written right
// after its step) and once without, and both must end with the same bits. Every
// script runs on a walk with an event and on one without: an animator whose clips
// have no events and whose pose is owed takes the short step.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatedProperty.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "tests/engine/animation/AnimatorTestSupport.hpp"

namespace engine::animation_test {

// Writes down the arm's local position whenever an animation event calls it.
class ArmReader : public Behaviour {
  ENGINE_OBJECT(ArmReader, Behaviour)
 public:
  // The arm must still be under this object when the event fires, because the result of Find is
  // dereferenced. The script that moves the arm away steps 9 frames, about 0.15 s, and so ends
  // before the event at 0.3 s.
  void Read() {
    const Vec3 p = sceneObject()->Find("Arm")->transform()->localPosition();
    seen.insert(seen.end(), {p.x, p.y, p.z});
  }
  void Reflect(ReflectVisitor& v) override {
    Super::Reflect(v);
    v.Method("Read", &ArmReader::Read);
  }
  std::vector<float> seen;
};
ENGINE_REGISTER(ArmReader, "Tests.Animation.ArmReader")

// A component of another module with an animated property of its own.
class Glow : public Component {
  ENGINE_OBJECT(Glow, Component)
 public:
  float level = 0;
};
ENGINE_REGISTER(Glow, "Tests.Animation.Glow")

namespace {

using testing_support::TestWorld;

// Registration happens while the constant is initialised, before the tests run. Nothing reads the
// constant, hence the attribute.
[[maybe_unused]] const bool kGlowRegistered = [] {
  AnimatedProperties::Register<Glow>(
      "glow", 1, [](const Glow& g, float* v) { v[0] = g.level; }, [](Glow& g, const float* v) { g.level = v[0]; });
  return true;
}();

// Compares floats by their bits, which is stricter than == for zeros (0.0 and -0.0 differ) and
// still lets a NaN match the same NaN, where == would fail.
void AddBits(std::vector<uint32_t>& out, std::initializer_list<float> values) {
  for (float f : values) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    out.push_back(bits);
  }
}

// Adds 20 words per transform: ten local values and the ten world values derived from them. The
// world half also shows a parent that was out of date when the child was asked.
void AddPose(std::vector<uint32_t>& out, const Transform& t) {
  const Vec3 p = t.localPosition(), s = t.localScale(), wp = t.position(), ws = t.lossyScale();
  const Quat r = t.localRotation(), wr = t.rotation();
  AddBits(out, {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z});
  AddBits(out, {wp.x, wp.y, wp.z, wr.x, wr.y, wr.z, wr.w, ws.x, ws.y, ws.z});
}

// Goes parent first, then the children in their order, so two results only match if the
// hierarchies have the same shape too.
void AddTree(std::vector<uint32_t>& out, const SceneObject& object) {
  AddPose(out, *object.transform());
  for (const auto& child : object.children()) AddTree(out, *child);
}

// Character/Arm/Hand/Finger. The base layer walks (arm position, hand angles); the
// top layer, at half weight, rests in an empty state and on request opens the arm
// (position and scale) for 0.2 s before going back.
struct Scene {
  // Members are built in the order they are declared, so each parent exists before its child, and
  // the clips exist before the constructor body adds tracks to them. The world is declared first
  // and therefore destroyed last.
  TestWorld world;
  SceneObject* root = SceneObject::Create("Character");
  SceneObject* arm = SceneObject::Create("Arm", root);
  SceneObject* hand = SceneObject::Create("Hand", arm);
  SceneObject* finger = SceneObject::Create("Finger", hand);
  ArmReader* reader = root->AddComponent<ArmReader>();
  std::shared_ptr<AnimationClip> walk = MoveClip(0.5f, true, "Arm", {0, 0, 0}, {0, 1, 0.5f});
  std::shared_ptr<AnimationClip> open = MoveClip(0.2f, false, "Arm", {1, 0, 0}, {2, 0, 0});
  std::shared_ptr<AnimatorController> c = std::make_shared<AnimatorController>();
  Animator* animator = nullptr;
  bool observe = false;
  std::vector<uint32_t> extra;  // what a script writes down on the way

  Scene(bool observeEveryFrame, bool walkEvent) : observe(observeEveryFrame) {
    walk->AddTrack("Arm/Hand", "localEulerAngles", {{0, {0, 0, 0}}, {0.25f, {0, 90, 10}}, {0.5f, {0, 0, 0}}});
    // Steps are 1/60 s and the first shows time 0, so the event comes up around the 19th frame of
    // plain playing. Scripts shorter than that use the event only to choose which kind of step the
    // animator takes.
    if (walkEvent) walk->AddEvent(0.3f, "Read");
    open->AddTrack("Arm", "localScale", {{0, {1, 1, 1}}, {0.2f, {2, 3, 4}}});
    c->AddLayer("Base Layer");
    c->AddState(0, "Walk", walk);
    c->AddLayer("Top", 0.5f);
    c->AddState(1, "Rest", AnimationClip::Make(0.3f, false));
    c->AddState(1, "Open", open);
    c->AddTransition(1, "Open", "Rest");
    animator = root->AddComponent<Animator>();
    animator->SetController(AssetRef<AnimatorController>(c));
  }
  // Steps one frame at a time so that the observer can look between steps. Its readings are thrown
  // away: reading is what gets the pose written, and keeping the values would make the two runs
  // differ in length.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Step(1);
      if (observe) {
        std::vector<uint32_t> ignored;
        AddTree(ignored, *root);
      }
    }
  }
  Transform& T(SceneObject* o) { return *o->transform(); }
};

struct Script {
  const char* name;
  std::function<void(Scene&)> run;
};

const Script kScripts[] = {
    {"local and world pose after steps", [](Scene& s) { s.Frames(17); }},
    {"world pose of a child below the animated arm, asked first",
     [](Scene& s) {
       s.Frames(9);
       // No clip in the scene moves the finger itself, so this read has to find the debt further
       // up, on the arm and the hand.
       const Vec3 p = s.T(s.finger).position();
       AddBits(s.extra, {p.x, p.y, p.z});
     }},
    {"a write by code after a step, then more steps",
     [](Scene& s) {
       s.Frames(5);
       // The owed pose must land before this write; landing later, it would wipe out the 7,7,7.
       // Rotate on the next line builds on the current rotation, so it needs the stepped hand
       // angles in place as well.
       s.T(s.arm).SetLocalPosition({7, 7, 7});
       s.T(s.hand).Rotate({0, 0, 30});
       const Vec3 p = s.T(s.finger).position();
       AddBits(s.extra, {p.x, p.y, p.z});
       s.Frames(3);
       // No frame follows this relative move, so the final look shows whether it was added to the
       // position of the last step or to an older one.
       s.T(s.arm).Translate({1, 0, 0});
     }},
    {"layer weight changed between steps",
     [](Scene& s) {
       s.animator->Play("Open", 1);
       s.Frames(4);
       s.animator->SetLayerWeight(1, 0.25f);
       // The last step blended at weight 0.5 and the observed run wrote that pose before the
       // weight changed. The look must therefore still show 0.5, not the new 0.25.
       AddPose(s.extra, s.T(s.arm));
       s.Frames(2);
       s.animator->SetLayerWeight(1, 0);
       s.Frames(2);
     }},
    {"layer weight changed several times between looks",
     [](Scene& s) {
       s.animator->Play("Open", 1);
       s.Frames(2);
       s.animator->SetLayerWeight(1, 0.25f);
       s.Frames(1);
       s.animator->SetLayerWeight(1, 0.75f);
       AddPose(s.extra, s.T(s.arm));
       s.Frames(1);
       // No step runs between these two calls, so 0.1 must not show in any pose; the next step
       // blends at 0.6.
       s.animator->SetLayerWeight(1, 0.1f);
       s.animator->SetLayerWeight(1, 0.6f);
       s.Frames(2);
     }},
    {"layer weight changed while the top layer holds a looping clip",
     [](Scene& s) {
       // The state joins the controller after the animator was set up, and two frames pass before
       // Play asks for it. Its clip loops, so the layer has something to blend through the weights
       // 0.5, 0.25, 0 and 1.
       s.c->AddState(1, "Hold", MoveClip(0.4f, true, "Arm", {0, 0, 1}, {0, 0, 2}));
       s.Frames(2);
       s.animator->Play("Hold", 1);
       s.Frames(3);
       s.animator->SetLayerWeight(1, 0.25f);
       s.Frames(2);
       s.animator->SetLayerWeight(1, 0);
       s.Frames(2);
       s.animator->SetLayerWeight(1, 1);
       s.Frames(2);
     }},
    {"a state left unseen sets back to rest what code wrote before",
     [](Scene& s) {
       s.Frames(2);
       s.T(s.arm).SetLocalScale({5, 5, 5});
       s.Frames(2);
       s.animator->Play("Open", 1);
       // Walk leaves the scale alone, so only Open touches it here. Thirty frames are half a
       // second and Open lasts 0.2 s, so the unobserved run takes the scale up and lets it go
       // again without one look in between.
       s.Frames(30);
     }},
    {"a state left and entered again between two looks",
     [](Scene& s) {
       s.animator->Play("Open", 1);
       // Twenty frames are about 0.33 s, enough for Open to end and Rest to take over before Open
       // is played again.
       s.Frames(20);
       s.animator->Play("Open", 1, 0.5f);
       s.Frames(3);
     }},
    {"disabled with a pose owed",
     [](Scene& s) {
       s.Frames(6);
       s.animator->SetEnabled(false);
       s.Frames(3);
     }},
    {"destroyed with a pose owed",
     [](Scene& s) {
       s.Frames(6);
       // Once the animator is gone nobody is left to write the pose it owes, so the debt has to be
       // settled before that.
       s.world->Destroy(s.animator);
       s.Frames(3);
       s.T(s.arm).SetLocalRotation(Quat::Euler(0, 10, 0));
     }},
    {"object deactivated with a pose owed, then woken",
     [](Scene& s) {
       s.Frames(6);
       s.root->SetActive(false);
       // Looks while the object is inactive, when no step could make up for a lost pose.
       AddPose(s.extra, s.T(s.hand));
       s.root->SetActive(true);
       s.Frames(2);
     }},
    {"an owed arm moved to another parent",
     [](Scene& s) {
       SceneObject* other = SceneObject::Create("Other");
       other->transform()->SetLocalPosition({3, 0, 0});
       s.Frames(7);
       s.arm->SetParent(other, true);
       // The arm has left the character's tree, which is all that the final look walks, so its
       // pose has to be noted here. The same goes for the hand below.
       AddPose(s.extra, s.T(s.arm));
       s.Frames(2);
       s.hand->SetParent(other, false);
       AddPose(s.extra, s.T(s.hand));
     }},
    {"cloning an object with a pose owed",
     [](Scene& s) {
       s.Frames(8);
       SceneObject* clone = Instantiate(s.root);
       // The clone is a tree of its own that the final look does not reach. It is noted once right
       // after cloning, when it must carry the pose of the eighth step, and once after two more
       // frames.
       AddTree(s.extra, *clone);
       s.Frames(2);
       AddTree(s.extra, *clone);
     }},
    {"clip edited while its pose is owed",
     [](Scene& s) {
       s.Frames(8);
       ClipContent moved = s.walk->content();
       moved.tracks[0].keys[1].value = {4, 4, 4};
       // A failed ASSERT leaves only this lambda; the run still goes on to collect and compare its
       // result.
       ASSERT_TRUE(s.walk->SetContent(std::move(moved), nullptr));
       // The step before the edit used the old keys, so the arm must not show the new ones yet.
       AddPose(s.extra, s.T(s.arm));
       s.Frames(2);
       ASSERT_TRUE(s.walk->SetLength(0.4f));
       AddPose(s.extra, s.T(s.arm));
       s.Frames(2);
       s.walk->SetLoop(false);
       AddPose(s.extra, s.T(s.finger));
       // Forty frames are about 0.67 s, longer than the 0.4 s clip, so with looping off the clip
       // also reaches its end.
       s.Frames(40);
     }},
    {"controller edited and rebuilt while a pose is owed",
     [](Scene& s) {
       s.animator->Play("Open", 1);
       s.Frames(5);
       // Lift moves the hand's position, which no clip of this controller did before, so the edit
       // adds a property and not just a state.
       s.c->AddState(0, "Lift", MoveClip(0.3f, false, "Arm/Hand", {0, 0, 0}, {0, 2, 0}));
       AddPose(s.extra, s.T(s.hand));
       s.Frames(2);
       s.animator->Play("Lift", 0);
       s.Frames(4);
     }},
    {"a second animator takes over a transform the first owes",
     [](Scene& s) {
       auto c = std::make_shared<AnimatorController>();
       c->AddLayer("Base Layer");
       // The path starts at the arm, so this is the same hand that the first animator reaches as
       // Arm/Hand. The track added to the walk below makes both animators write its position, and
       // the result depends on who writes last; a pose written late must not change that order.
       c->AddState(0, "Wave", MoveClip(0.4f, true, "Hand", {0, 2, 0}, {0, 3, 0}));
       auto* second = s.arm->AddComponent<Animator>();
       second->SetController(AssetRef<AnimatorController>(std::move(c)));
       s.walk->AddTrack("Arm/Hand", "localPosition", {{0, {5, 0, 0}}, {0.5f, {6, 0, 0}}});
       s.Frames(11);
     }},
    {"speed changed, played on and played again between steps",
     [](Scene& s) {
       s.Frames(5);
       s.animator->SetSpeed(-0.5f);
       s.Frames(3);
       s.animator->SetSpeed(2);
       s.Frames(2);
       s.animator->Play("Walk", 0);
       s.Frames(2);
       s.animator->Play("Walk", 0, 0.25f);
       s.Frames(2);
       s.animator->Play("Open", 1);
       s.animator->Advance(0.1f);
       s.Frames(3);
       // No particular pose is expected from a NaN speed, only the same bits in both runs, during
       // these frames and after the speed is set back to 1.
       s.animator->SetSpeed(std::numeric_limits<float>::quiet_NaN());
       s.Frames(2);
       s.animator->SetSpeed(1);
       s.animator->Advance(0.3f);
       s.Frames(2);
     }},
    {"controller edited without a build while the clips play on",
     [](Scene& s) {
       s.Frames(5);
       s.c->AddTransition(0, "Walk", "Walk", 0.5f);
       s.Frames(3);
       s.c->SetDefaultState(1, "Open");
       s.Frames(3);
     }},
    {"rebound after the hierarchy changed",
     [](Scene& s) {
       s.Frames(4);
       SceneObject::Create("Spare", s.root);
       s.animator->Rebind();
       s.Frames(4);
     }},
};

// Builds a new scene for each run, so scripts may edit clips and controller freely. The result
// holds the script's own notes, then the final tree, then what the event read in the middle of a
// step.
std::vector<uint32_t> Play(const Script& script, bool observe, bool walkEvent) {
  Scene s(observe, walkEvent);
  script.run(s);
  std::vector<uint32_t> out = s.extra;
  AddTree(out, *s.root);
  for (float f : s.reader->seen) AddBits(out, {f});
  return out;
}

TEST(AnimatorOwedPose, EveryLookSeesWhatWritingAtTheStepWouldHaveLeft) {
  for (const bool walkEvent : {true, false})
    for (const Script& script : kScripts) {
      SCOPED_TRACE(script.name);
      SCOPED_TRACE(walkEvent ? "walk with an event" : "walk without events");
      EXPECT_EQ(Play(script, false, walkEvent), Play(script, true, walkEvent));
    }
}

TEST(AnimatorOwedPose, AStepOwesThePoseUntilALookWritesIt) {
  Scene s(false, true);
  s.Frames(3);
  EXPECT_TRUE(s.animator->owesPose());
  (void)s.T(s.finger).position();
  EXPECT_FALSE(s.animator->owesPose()) << "the world pose below an owed transform";
  s.Frames(1);
  EXPECT_TRUE(s.animator->owesPose());
  // Neither clip playing here moves the scale, but the arm is a target of the owed pose, so
  // writing any part of it settles the debt.
  s.T(s.arm).SetLocalScale({2, 2, 2});
  EXPECT_FALSE(s.animator->owesPose()) << "a write to an owed transform";
}

TEST(AnimatorOwedPose, AnAnimatorThatMovesMoreThanTransformsWritesAtTheStep) {
  Scene s(false, true);
  s.arm->AddComponent<Glow>();
  // The level is a plain field, so reading it could not trigger a late write; such a pose has to
  // be written during the step.
  s.walk->AddTrack("Arm", "glow", {{0, {0}}, {0.5f, {1}}});
  // The first frame shows the key at time 0, where the level is 0. After three frames the clip is
  // at 2/60 s and the level is about 0.07, so the check below needs at least two frames.
  s.Frames(3);
  EXPECT_FALSE(s.animator->owesPose());
  EXPECT_GT(s.arm->GetComponent<Glow>()->level, 0.0f);
}

}  // namespace
}  // namespace engine::animation_test
