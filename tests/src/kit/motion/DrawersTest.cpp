/*
 * Steps a test world so that drawer components turn their authored fields into lines, and so that
 * a camera fits its viewport to the screen. The drawer tests set the fields first, step once, and
 * then read the points back from the LineRenderer found among the children. Lines made without a
 * template are children called "LineRender", while template lines are clones under another name,
 * so the name tells the two paths apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "src/kit/motion/CameraAutoFit.hpp"
#include "src/kit/motion/PatternDrawer.hpp"
#include "src/kit/motion/PatternMovement.hpp"
#include "src/kit/motion/Spline.hpp"
#include "src/kit/motion/SplineDrawer.hpp"
#include "tests/src/kit/motion/FieldSetter.hpp"
#include "tests/src/kit/motion/VecMatchers.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::LineRenderer;
using engine::Vec3;
using motion_tests::SetField;
using motion_tests::VecNear;
using PLGameplay::PatternDrawer;
using PLGameplay::PatternMovement;
using PLGameplay::Spline;
using PLGameplay::SplineDrawer;

// Children of `parent` called "LineRender".
std::vector<engine::SceneObject*> LineRenderChildren(const engine::SceneObject& parent) {
  std::vector<engine::SceneObject*> found;
  for (const auto& child : parent.children())
    if (child->name() == "LineRender") found.push_back(child.get());
  return found;
}

class DrawerTest : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so the world already exists when the path
  // object is created. The template comes from make_unique rather than Create, and the fixture
  // owns it.
  DrawerTest() {
    engine::SceneObject* path = engine::SceneObject::Create("Path");
    spline = path->AddComponent<Spline>();  // the default segment (1,0,0)-(4,0,0)
    lineTemplate->AddComponent<LineRenderer>();
  }
  // Each call makes a fresh drawer and points drawerObject at it; earlier drawers are not removed.
  // The fields are set after AddComponent, so the caller has to step the world afterwards for them
  // to show in a line.
  SplineDrawer* NewSplineDrawer(float accuracy, bool withSpline = true) {
    drawerObject = engine::SceneObject::Create("Drawer");
    SplineDrawer* drawer = drawerObject->AddComponent<SplineDrawer>();
    SetField(*drawer, "m_accuracy", accuracy);
    if (withSpline) SetField(*drawer, "m_spline", engine::Ref<Spline>(spline));
    return drawer;
  }

  testing_support::TestWorld world;
  Spline* spline = nullptr;
  engine::SceneObject* drawerObject = nullptr;
  std::unique_ptr<engine::SceneObject> lineTemplate = std::make_unique<engine::SceneObject>("Styled Line");
};

TEST_F(DrawerTest, SplineDrawerSamplesTheSplineIntoANewLine) {
  SplineDrawer* drawer = NewSplineDrawer(2);
  auto material = std::make_shared<engine::Material>();
  SetField(*drawer, "m_lineMat", engine::AssetRef<engine::Material>(material));
  SetField(*drawer, "m_lineCurve", engine::AnimationCurve::Linear(0, 0.5f, 1, 0.1f));
  world.Step();
  const std::vector<engine::SceneObject*> lines = LineRenderChildren(*drawerObject);
  ASSERT_EQ(lines.size(), 1u);
  const LineRenderer* lr = lines[0]->GetComponent<LineRenderer>();
  ASSERT_NE(lr, nullptr);
  // Accuracy 2 samples the segment from x = 1 to x = 4 at 0, 0.5 and 1, so the middle point is 1 +
  // 3 * 0.5 = 2.5.
  const std::vector<Vec3> expected = {{1, 0, 0}, {2.5f, 0, 0}, {4, 0, 0}};
  EXPECT_EQ(lr->positions(), expected);
  EXPECT_EQ(lr->sharedMaterial(), material.get());
  EXPECT_FLOAT_EQ(lr->WidthAt(0), 0.5f);
  EXPECT_FLOAT_EQ(lr->WidthAt(1), 0.1f);
}

TEST_F(DrawerTest, SplineDrawerPointCountFollowsTheAccuracy) {
  // The point count is floor(accuracy) + 1. Accuracy 2.5 steps by 0.4 and takes 0, 0.4 and 0.8,
  // ending at x = 1 + 3 * 0.8 = 3.4, short of the path's end. Accuracy 0 leaves just the start
  // point, and -1 gives no points, so its lastX goes unused.
  struct Case {
    float accuracy;
    std::size_t points;
    float lastX;
  };
  // The last sample sits at floor(accuracy) steps of 1 / accuracy: a hair below 1 for whole accuracies.
  for (const Case& c : {Case{100, 101, 4}, Case{2.5f, 3, 3.4f}, Case{1000, 1001, 4}, Case{0, 1, 1}, Case{-1, 0, 0}}) {
    NewSplineDrawer(c.accuracy);
    world.Step();
    const std::vector<engine::SceneObject*> lines = LineRenderChildren(*drawerObject);
    ASSERT_EQ(lines.size(), 1u);
    const LineRenderer* lr = lines[0]->GetComponent<LineRenderer>();
    ASSERT_EQ(lr->positionCount(), c.points) << c.accuracy;
    // front() and back() are undefined on an empty list, so the case without points ends here.
    if (c.points == 0) continue;
    EXPECT_TRUE(VecNear(lr->positions().back(), {c.lastX, 0, 0}, 1e-4f)) << c.accuracy;
    EXPECT_EQ(lr->positions().front(), Vec3(1, 0, 0));
  }
}

TEST_F(DrawerTest, SplineDrawerFillsAClonedTemplate) {
  SplineDrawer* drawer = NewSplineDrawer(2);
  SetField(*drawer, "m_lineRenderTemplate", engine::Ref<engine::SceneObject>(lineTemplate.get()));
  world.Step();
  EXPECT_TRUE(LineRenderChildren(*drawerObject).empty());
  ASSERT_EQ(drawerObject->childCount(), 1u);
  const LineRenderer* lr = drawerObject->child(0)->GetComponent<LineRenderer>();
  ASSERT_NE(lr, nullptr);
  EXPECT_EQ(lr->positionCount(), 3u);
  // The points went to the clone; the template has to stay empty so that another drawer can clone
  // it unchanged.
  EXPECT_EQ(lineTemplate->GetComponent<LineRenderer>()->positionCount(), 0u);
}

TEST_F(DrawerTest, SplineDrawerWithATemplateWithoutARendererDrawsNothing) {
  SplineDrawer* drawer = NewSplineDrawer(2);
  auto plain = std::make_unique<engine::SceneObject>("Plain");
  SetField(*drawer, "m_lineRenderTemplate", engine::Ref<engine::SceneObject>(plain.get()));
  world.Step();
  // The template is cloned even though it has no renderer. What must not appear is a fallback
  // line, which the next two checks rule out.
  ASSERT_EQ(drawerObject->childCount(), 1u);
  EXPECT_TRUE(LineRenderChildren(*drawerObject).empty());
  EXPECT_EQ(drawerObject->GetComponentInChildren<LineRenderer>(), nullptr);
}

TEST_F(DrawerTest, SplineDrawerWithoutASplineLogsAndStops) {
  engine::LogCapture log;
  NewSplineDrawer(2, false);
  world.Step();
  EXPECT_EQ(drawerObject->childCount(), 0u);
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
  EXPECT_EQ(log.Entries()[0].message, "Spline is null");
  EXPECT_EQ(log.Entries()[0].context, drawerObject->Path());
}

TEST_F(DrawerTest, PatternDrawerLinesEachPositionMovement) {
  for (bool withTemplate : {false, true}) {
    engine::SceneObject* object = engine::SceneObject::Create("Mover");
    // Inactive until the movements and the drawer have their fields, so that activation sees the
    // finished set.
    object->SetActive(false);
    struct Spec {
      PatternMovement::TYPE type;
      Vec3 from, to;
    };
    // The SCALE movement stands between the two POSITION ones: the drawer must skip it and still
    // keep the component order, giving two children rather than three.
    for (const Spec& s : {Spec{PatternMovement::TYPE::POSITION, {0, 0, 0}, {1, 0, 0}},
                          Spec{PatternMovement::TYPE::SCALE, {1, 1, 1}, {2, 2, 2}},
                          Spec{PatternMovement::TYPE::POSITION, {0, 2, 0}, {0, 3, 0}}}) {
      auto* movement = object->AddComponent<PatternMovement>();
      SetField(*movement, "m_type", s.type);
      SetField(*movement, "m_initial", s.from);
      SetField(*movement, "m_end", s.to);
    }
    PatternDrawer* drawer = object->AddComponent<PatternDrawer>();
    if (withTemplate)
      SetField(*drawer, "m_lineRenderTemplate", engine::Ref<engine::SceneObject>(lineTemplate.get()));
    object->SetActive(true);
    world.Step();

    ASSERT_EQ(object->childCount(), 2u) << withTemplate;
    EXPECT_EQ(LineRenderChildren(*object).size(), withTemplate ? 0u : 2u);
    EXPECT_EQ(object->child(0)->GetComponent<LineRenderer>()->positions(), (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(object->child(1)->GetComponent<LineRenderer>()->positions(), (std::vector<Vec3>{{0, 2, 0}, {0, 3, 0}}));
  }
}

// ---- camera fitting ------------------------------------------------------------

struct ScreenCase {
  int width, height;
  engine::Rect expected;
};

class CameraAutoFitTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // The screen size is global state, so it is saved here and put back in the destructor; otherwise
  // later tests would inherit the last case's size.
  CameraAutoFitTest() : savedWidth(engine::Screen::width()), savedHeight(engine::Screen::height()) {}
  ~CameraAutoFitTest() override { engine::Screen::SetSize(savedWidth, savedHeight); }

  testing_support::TestWorld world;
  int savedWidth, savedHeight;
};

TEST_P(CameraAutoFitTest, KeepsTheDesignShapeInView) {
  const ScreenCase c = GetParam();
  engine::Screen::SetSize(c.width, c.height);
  engine::SceneObject* object = engine::SceneObject::Create("Main Camera");
  auto* camera = object->AddComponent<engine::Camera>();
  object->AddComponent<PLGameplay::CameraAutoFit>();
  world.Step();
  const engine::Rect r = camera->rect();
  EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
  EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
  EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
}

// The bars follow from the design ratio, about 0.561 wide to high. On the square screen the view
// is 0.56097 wide and leaves (1 - 0.56097) / 2 = 0.21951 on each side. At 1080 x 2400 the screen
// ratio is 0.45, so the view's height is 0.45 / 0.56097 = 0.80218 and each bar takes 0.09891.
INSTANTIATE_TEST_SUITE_P(Screens, CameraAutoFitTest,
                         ::testing::Values(
                             // 1080 x 1925 is the design shape to within a pixel: the full view.
                             ScreenCase{1080, 1925, {0, 0, 1, 1}},
                             // Square: pillarbox bars of about 22 % on each side.
                             ScreenCase{1000, 1000, {0.21951f, 0, 0.56097f, 1}},
                             // Taller than the design: letterbox bars above and below.
                             ScreenCase{1080, 2400, {0, 0.09891f, 1, 0.80218f}},
                             // No screen area: the viewport is left as it is.
                             ScreenCase{0, 0, {0, 0, 1, 1}}));

}  // namespace
