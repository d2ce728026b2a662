// Once a scene has been drawn a few times, drawing it again allocates nothing.
#include <gtest/gtest.h>

#include "engine/draw/NullRenderDevice.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "tests/support/allocation/AllocationCounter.hpp"
#include "tests/engine/draw/SceneFixture.hpp"

namespace {

struct SteadyStateTest : draw_tests::SceneFixture {};

// Warms the scene up with full steps, then counts allocations over 30 further renders. The scene
// mixes meshes, particles, a line, filled images and rich text to exercise many drawing paths at
// once.
TEST_F(SteadyStateTest, DrawingTheSameKindOfFrameAllocatesNothing) {
  MakeCamera({0, 5, -10})->transform()->LookAt({0, 0, 0});
  // Every third box, starting with the first, is half transparent: 7 of the 20, leaving 13 opaque.
  for (int i = 0; i < 20; ++i) MakeBox({static_cast<float>(i % 5), 0, static_cast<float>(i / 5)}, {1, 0, 0, i % 3 ? 1.0f : 0.5f});
  auto* smoke = engine::SceneObject::Create("Smoke")->AddComponent<engine::ParticleSystem>();
  smoke->SetRateOverTime(30);
  auto* line = engine::SceneObject::Create("Line")->AddComponent<engine::LineRenderer>();
  line->SetPositions({{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {3, 0, 1}});

  engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
  engine::RectTransform::Ensure(*canvas);
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  for (int i = 0; i < 10; ++i) {
    engine::SceneObject* o = engine::SceneObject::Create("Label", canvas);
    engine::RectTransform::Ensure(*o)->SetSizeDelta({400, 80});
    auto* image = o->AddComponent<engine::Image>();
    image->SetType(engine::Image::Type::Filled);
    // Amounts run from 0 to 0.9, so one image has an empty fill.
    image->SetFillAmount(0.1f * static_cast<float>(i));
    engine::SceneObject* t = engine::SceneObject::Create("Text", o);
    engine::RectTransform::Ensure(*t)->SetSizeDelta({400, 80});
    t->AddComponent<engine::Text>()->SetText("Level <b>12</b> 1,234,567 $");
  }

  // Stands in for the fixture's recording device, whose growing vectors would allocate and spoil
  // the count.
  engine::NullRenderDevice device;
  renderer().SetDevice(&device);
  tw.Step(90);  // particles reach their steady count, every glyph is in the atlas
  {
    testing_support::AllocationCounter counter;
    // Calls Render without stepping the world, so allocations made by updates stay out of the
    // count.
    for (int i = 0; i < 30; ++i) renderer().Render();
    EXPECT_EQ(counter.count(), 0);
  }
  // This device is a local that dies before the fixture's destructor runs, so it has to be
  // detached here.
  renderer().SetDevice(nullptr);
}

}  // namespace
