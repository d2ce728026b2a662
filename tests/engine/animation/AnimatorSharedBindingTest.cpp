// The animators on one controller share how its clips' tracks map to (path,
// property) pairs. After any change to the clips, an animator bound on that
// controller must play exactly as one bound on a controller that never bound
// anything before.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "tests/engine/animation/AnimatorTestSupport.hpp"

namespace engine::animation_test {
namespace {

const char* const kPaths[] = {"Arm", "Arm/Hand", "Missing"};
const char* const kProperties[] = {"localPosition", "localScale", "localEulerAngles", "localRotation"};

std::vector<ClipKeyframe> RandomKeys(std::mt19937& rng, int32_t width, float length) {
  std::uniform_real_distribution<float> value(-2, 2);
  std::vector<ClipKeyframe> keys;
  for (float t : {0.0f, length * 0.5f, length}) {
    ClipKeyframe key{t, {}};
    for (int32_t i = 0; i < width; ++i) key.value.push_back(value(rng));
    keys.push_back(std::move(key));
  }
  return keys;
}

// A track on a random pair, now and then with a width its property does not take.
void AddRandomTrack(std::mt19937& rng, AnimationClip& clip) {
  const std::string property = kProperties[rng() % 4];
  int32_t width = property == "localRotation" ? 4 : 3;
  if (rng() % 5 == 0) width = 2;
  clip.AddTrack(kPaths[rng() % 3], property, RandomKeys(rng, width, clip.length()));
}

// Binds a fresh character on `controller`, plays each state of the base layer for a
// few frames, and gives the bits of every pose seen.
std::vector<uint32_t> PlayOn(testing_support::TestWorld& world, const std::shared_ptr<AnimatorController>& controller) {
  SceneObject* root = SceneObject::Create("Character");
  SceneObject* arm = SceneObject::Create("Arm", root);
  SceneObject* hand = SceneObject::Create("Hand", arm);
  auto* animator = root->AddComponent<Animator>();
  animator->SetController(AssetRef<AnimatorController>(controller));
  std::vector<uint32_t> bits;
  for (const ControllerState& state : controller->layers()[0].states) {
    animator->Play(state.name, 0, 0.1f);
    for (int frame = 0; frame < 4; ++frame) {
      world.Step(1);
      for (SceneObject* o : {arm, hand}) {
        const Vec3 p = o->transform()->localPosition(), s = o->transform()->localScale();
        const Quat r = o->transform()->localRotation();
        for (float f : {p.x, p.y, p.z, s.x, s.y, s.z, r.x, r.y, r.z, r.w}) bits.push_back(std::bit_cast<uint32_t>(f));
      }
    }
  }
  world->Destroy(root);
  world.Step(1);
  return bits;
}

// A controller on the same clips that has bound nothing yet.
std::shared_ptr<AnimatorController> Twin(const AnimatorController& controller) {
  auto twin = std::make_shared<AnimatorController>();
  for (const ControllerLayer& layer : controller.layers()) {
    const int32_t l = twin->AddLayer(layer.name, layer.weight);
    for (const ControllerState& state : layer.states) twin->AddState(l, state.name, state.clip.shared());
  }
  return twin;
}

TEST(AnimatorSharedBinding, AnimatorsBoundAfterClipEditsPlayAsOnAFreshController) {
  LogCapture log;  // the odd widths and the missing path are reported
  testing_support::TestWorld world;
  std::mt19937 rng(7);
  std::vector<std::shared_ptr<AnimationClip>> clips = {MoveClip(0.5f, true, "Arm", {0, 0, 0}, {1, 2, 3}),
                                                       MoveClip(0.4f, false, "Arm/Hand", {1, 0, 0}, {0, 1, 0})};
  auto shared = std::make_shared<AnimatorController>();
  shared->AddLayer("Base Layer");
  shared->AddState(0, "A", clips[0]);
  shared->AddState(0, "B", clips[1]);
  shared->AddState(0, "A again", clips[0]);
  shared->AddLayer("Top", 0.5f);
  shared->AddState(1, "B on top", clips[1]);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    AnimationClip& clip = *clips[rng() % clips.size()];
    switch (rng() % 4) {
      case 0:
      case 1: AddRandomTrack(rng, clip); break;
      case 2: {
        // The same tracks in another order, one of them dropped.
        ClipContent content = clip.content();
        std::shuffle(content.tracks.begin(), content.tracks.end(), rng);
        if (content.tracks.size() > 1) content.tracks.pop_back();
        ASSERT_TRUE(clip.SetContent(std::move(content), nullptr));
        break;
      }
      case 3: {
        clips.push_back(AnimationClip::Make(0.3f, rng() % 2 == 0));
        AddRandomTrack(rng, *clips.back());
        shared->AddState(0, "S" + std::to_string(round), clips.back());
        break;
      }
    }
    const std::vector<uint32_t> fresh = PlayOn(world, Twin(*shared));
    EXPECT_EQ(PlayOn(world, shared), fresh);
    EXPECT_EQ(PlayOn(world, shared), fresh) << "bound a second time";
  }
}

}  // namespace
}  // namespace engine::animation_test
