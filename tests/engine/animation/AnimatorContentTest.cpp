// Controllers and clips written as JSON content, loaded through Resources, on an
// animator that a template names by type.
#include <gtest/gtest.h>

#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/animation/AnimatorTestSupport.hpp"

namespace engine::animation_test {
namespace {

// Runs content from the test data folder through the same loading path as the game's. One test
// plays a whole template in a world and follows its states, events and layers; another samples a
// clip loaded alone; a table then checks that broken files load as null and log why. The frame
// step here turns step counts into expected clip time.
constexpr float kFrame = testing_support::TestWorld::kStep;

struct ContentFixture : ::testing::Test {
  ContentFixture() {
    // Loaded assets are cached across tests, so the cache is emptied before the root changes and
    // again afterwards.
    Resources::Clear();
    Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
  }
  ~ContentFixture() override { Resources::Clear(); }
  testing_support::TestWorld world;
};

TEST_F(ContentFixture, TemplateAnimatorPlaysItsJsonController) {
  LogCapture log;
  SceneObject* nurse = Instantiate(Resources::Load("Prefabs/Nurse"));
  ASSERT_NE(nurse, nullptr) << log.Dump();
  auto* animator = nurse->GetComponent<Animator>();
  auto* recorder = nurse->GetComponent<EventRecorder>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->layerCount(), 2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Greet"));

  // "Greet" (0.5 s, inline) ends with its event and hands over to "Wave" (speed 2).
  world.Step(1 + 31);
  EXPECT_EQ(recorder->Joined(), "Mark 3");
  AnimatorStateInfo wave = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(wave.IsName("Wave"));
  EXPECT_TRUE(wave.loop);
  EXPECT_FLOAT_EQ(wave.speed, 2);
  const float entered = wave.normalizedTime;
  world.Step(15);
  // Fifteen steps at speed 2 cover thirty frame times.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime - entered, 30 * kFrame, 1e-4f);

  animator->Play("Frown", 1, 0);
  world.Step(1);
  // Frown on layer 1 scales the hand while Wave goes on playing on layer 0.
  EXPECT_FLOAT_EQ(nurse->Find("Arm/Hand")->transform()->localScale().x, 2);
  world.Step(30);
  // Wave has run to normalized time 1.53 at twice the speed: its 0.5 event came twice.
  EXPECT_EQ(recorder->Joined(), "Mark 3|Note wave|Note wave");
  // An event without a receiver logs a warning, so a count of zero also shows that each event was
  // heard.
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(ContentFixture, ClipFileSamplesLikeACodeClip) {
  auto clip = Resources::LoadAsset<AnimationClip>("Animations/Wave");
  ASSERT_NE(clip, nullptr);
  ASSERT_EQ(clip->tracks().size(), 1u);
  float y[3];
  clip->Sample(0, 0.25f, false, y);
  EXPECT_FLOAT_EQ(y[1], 0.5f);
  ASSERT_EQ(clip->events().size(), 1u);
  EXPECT_EQ(clip->events()[0].argument.stringValue, "wave");
}

struct BadFile {
  const char* path;
  const char* reason;
};

// ContentFixture already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadAnimationContent : public ContentFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadAnimationContent, FailsToLoadNamingFileAndReason) {
  LogCapture log;
  // Loading as the base type Asset lets one test serve both clips and controllers.
  EXPECT_EQ(Resources::LoadAsset<Asset>(GetParam().path), nullptr);
  EXPECT_TRUE(log.Contains(std::string(GetParam().path) + ".json")) << log.Dump();
  EXPECT_TRUE(log.Contains(GetParam().reason)) << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadAnimationContent,
    ::testing::Values(BadFile{"Animations/BadTransition", "transition to unknown state 'Nowhere'"},
                      BadFile{"Animations/BadInline", "no inline clip named 'idle'"},
                      BadFile{"Animations/BadKeys", "key 1 at 0.2 comes before key 0"},
                      BadFile{"Animations/BadClipRef", "key 1 at 0.2 comes before key 0"}),
    [](const auto& info) {
      // Test names may not contain a slash, so "Animations/BadKeys" becomes "BadKeys".
      std::string name = info.param.path;
      return name.substr(name.find('/') + 1);
    });

}  // namespace
}  // namespace engine::animation_test
