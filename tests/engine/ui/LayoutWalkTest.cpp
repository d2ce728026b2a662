// The layout walk keeps what it placed each rect from and places a rect again only
// when one of those inputs has changed, and leaves whole subtrees in which nothing
// changed since its last visit. These tests check it never keeps a stale placement:
// the kinds of change that must move a rect, and random scenes laid out both ways,
// frame by frame (edits deep below untouched parents, moves into untouched subtrees,
// activation, canvases added and removed above others, poses owed by a deferred source).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/ui/UISystem.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::RectTransform;
using engine::SceneObject;
using engine::Screen;
using engine::Vec2;
using engine::Vec3;

// A pose owed the way an animator owes one: what it owes may change again before
// anyone looks, without owing it a second time.
struct OwedPose final : engine::DeferredPose {
  engine::Transform* target = nullptr;
  Vec3 pose{};
  void WriteDeferredPose() override {
    target->PoseWritten(*this);
    target->SetLocalPosition(pose);
  }
};

Vec2 LocalXY(const RectTransform& rt) { return {rt.localPosition().x, rt.localPosition().y}; }

// A 400 x 200 parent in the middle of the canvas, and a child hung on its upper-right
// corner at (10, 20): the child sits at (210, 120) from the parent's pivot.
class LayoutChangeTest : public ui_test::UiScene {
 public:
  using UiScene::canvas;
  using UiScene::world;

  // A fresh scene in the fixture's world, laid out once.
  void Build() {
    Screen::SetSize(1080, 1920);
    world->Destroy(canvas);
    if (parent && !parent->sceneObject()->parent()) world->Destroy(parent->sceneObject());
    world.Step();
    canvas = ui_test::MakeCanvas("Canvas");
    parent = ui_test::MakeRect("Parent", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    other = ui_test::MakeRect("Other", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {100, 100});
    child = ui_test::MakeRect("Child", parent->sceneObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {10, 20}, {50, 50});
    world.Step();
  }
  void Stretch() {
    parent->SetAnchorMin({0, 0});
    parent->SetAnchorMax({1, 1});
    world.Step();
  }

  RectTransform* parent = nullptr;
  RectTransform* other = nullptr;
  RectTransform* child = nullptr;
};

struct ChangeCase {
  const char* name;
  std::function<void(LayoutChangeTest&)> change;
  Vec2 childAt;
};

// Each change leaves the child's placement to the next frame's walk.
const ChangeCase kChanges[] = {
    {"parent resized", [](LayoutChangeTest& t) { t.parent->SetSizeDelta({600, 300}); }, {310, 170}},
    {"parent's pivot moved", [](LayoutChangeTest& t) { t.parent->SetPivot({0, 0}); }, {410, 220}},
    {"parent's anchors spread", [](LayoutChangeTest& t) { t.Stretch(); }, {750, 1080}},
    {"parent's offset moved",
     [](LayoutChangeTest& t) { t.parent->SetOffsetMax(t.parent->offsetMax() + Vec2{100, 0}); }, {260, 120}},
    {"screen resized under a stretched parent",
     [](LayoutChangeTest& t) {
       t.Stretch();
       Screen::SetSize(1080, 960);
     },
     {750, 600}},
    {"scaler's reference resolution changed",
     [](LayoutChangeTest& t) {
       t.Stretch();
       t.canvas->GetComponent<CanvasScaler>()->SetReferenceResolution({540, 1920});
     },
     {480, 600}},
    {"scaler switched off",
     [](LayoutChangeTest& t) {
       t.Stretch();
       t.canvas->GetComponent<CanvasScaler>()->SetReferenceResolution({540, 1920});
       t.world.Step();
       t.canvas->GetComponent<CanvasScaler>()->SetEnabled(false);
     },
     {750, 1080}},
    {"scaler destroyed",
     [](LayoutChangeTest& t) {
       t.Stretch();
       t.canvas->GetComponent<CanvasScaler>()->SetReferenceResolution({540, 1920});
       t.world.Step();
       t.world->DestroyImmediate(t.canvas->GetComponent<CanvasScaler>());
     },
     {750, 1080}},
    {"scaler added after the last one went",
     [](LayoutChangeTest& t) {
       t.Stretch();
       t.world->DestroyImmediate(t.canvas->GetComponent<CanvasScaler>());
       t.world.Step();
       t.canvas->AddComponent<CanvasScaler>()->SetReferenceResolution({540, 1920});
     },
     {480, 600}},
    {"moved to another parent", [](LayoutChangeTest& t) { t.child->sceneObject()->SetParent(t.other->sceneObject(), false); },
     {60, 70}},
    {"moved by other code, then the parent resized",
     [](LayoutChangeTest& t) {
       t.child->transform()->SetLocalPosition({5, 6, 0});
       t.world.Step();
       t.parent->SetSizeDelta({600, 300});
     },
     {105, 56}},
    {"parent resized while inactive",
     [](LayoutChangeTest& t) {
       t.parent->sceneObject()->SetActive(false);
       t.parent->SetSizeDelta({600, 300});
       t.world.Step();
       t.parent->sceneObject()->SetActive(true);
     },
     {310, 170}},
    {"parent made a root canvas of its own",
     [](LayoutChangeTest& t) {
       t.parent->sceneObject()->SetParent(nullptr);
       t.parent->sceneObject()->AddComponent<Canvas>();
     },
     {550, 980}},
    {"a pose owed to it, taken over from a position the reference point rounds",
     [](LayoutChangeTest& t) {
       static OwedPose source;
       source.target = t.child;
       source.pose = {0.1f, 0.3f, 0};
       t.child->OwePose(source);
     },
     {(0.1f - 200.0f) + 200.0f, (0.3f - 100.0f) + 100.0f}},
    {"the plain object between made a rect",
     [](LayoutChangeTest& t) {
       SceneObject* plain = SceneObject::Create("Plain", t.parent->sceneObject());
       t.child->sceneObject()->SetParent(plain, false);
       t.world.Step();
       RectTransform::Ensure(*plain);
     },
     {60, 70}},
};

TEST_F(LayoutChangeTest, EachKindOfChangeMovesTheRectAtTheNextFrame) {
  for (const ChangeCase& c : kChanges) {
    SCOPED_TRACE(c.name);
    Build();
    ASSERT_EQ(LocalXY(*child), (Vec2{210, 120}));

    c.change(*this);
    world.Step();
    EXPECT_EQ(LocalXY(*child), c.childAt);
  }
}

// ---- random scenes, laid out both ways ------------------------------------------------

// One of two worlds that go through the same edits: objects are kept in creation order,
// so the same index names the same object in both.
struct Side {
  testing_support::TestWorld world;
  std::vector<SceneObject*> objects;
  engine::UISystem& ui = world->GetSystem<engine::UISystem>();
  std::deque<OwedPose> owed;  // kept where they are while a transform may owe them
};

// A random edit, drawn once and made in both worlds.
struct Edit {
  int kind = 0;
  std::size_t target = 0, other = 0;
  int number = 0;
  bool flag = false;
  Vec2 a{}, b{};
};

constexpr int kEditKinds = 19;
// Made every few frames on top of the drawn ones.
constexpr int kOwedPoseEdit = 19;

bool IsBelow(const SceneObject* object, const SceneObject* ancestor) {
  for (const SceneObject* o = object; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// Drops `gone` and everything below it from the list.
void Forget(std::vector<SceneObject*>& objects, const SceneObject* gone) {
  std::erase_if(objects, [gone](SceneObject* o) { return IsBelow(o, gone); });
}

void Apply(Side& side, const Edit& e) {
  side.world->MakeCurrent();
  std::vector<SceneObject*>& objects = side.objects;
  SceneObject* target = objects[e.target % objects.size()];
  SceneObject* other = objects[e.other % objects.size()];
  RectTransform* rt = dynamic_cast<RectTransform*>(target->transform());
  switch (e.kind) {
    case 0:
      if (rt) rt->SetAnchorMin(e.a);
      break;
    case 1:
      if (rt) rt->SetAnchorMax(e.a);
      break;
    case 2:
      if (rt) rt->SetPivot(e.a);
      break;
    case 3:
      if (rt) rt->SetSizeDelta(e.a);
      break;
    case 4:
      if (rt) rt->SetAnchoredPosition(e.a);
      break;
    case 5:
      if (rt) e.flag ? rt->SetOffsetMin(e.a) : rt->SetOffsetMax(e.a);
      break;
    case 6:  // moved by other code, locally or in the world
      if (e.flag)
        target->transform()->SetLocalPosition({e.a.x, e.a.y, e.b.x});
      else
        target->transform()->SetPosition({e.a.x, e.a.y, e.b.x});
      break;
    case 7:
      target->transform()->SetLocalScale({e.b.y, e.b.y, 1});
      break;
    case 8:  // another parent (never one below it), or out to the scene's root
      if (target == objects[0]) break;
      if (e.number % 5 == 0)
        target->SetParent(nullptr, e.flag);
      else if (!IsBelow(other, target))
        target->SetParent(other, e.flag);
      break;
    case 9:
      target->SetSiblingIndex(e.number % 4);
      break;
    case 10:
      if (target != objects[0]) target->SetActive(!target->activeSelf());
      break;
    case 11: {  // destroyed now or at the end of the frame
      if (target == objects[0]) break;
      Forget(objects, target);
      if (e.flag)
        side.world->Destroy(target);
      else
        side.world->DestroyImmediate(target);
      break;
    }
    case 12: {  // a new rect, placed by its setters or left for the walk
      SceneObject* o = SceneObject::Create("New", other);
      RectTransform* added = RectTransform::Ensure(*o);
      if (e.flag) {
        added->SetAnchorMax(e.a);
        added->SetSizeDelta(e.b);
      }
      objects.push_back(o);
      break;
    }
    case 13:  // a plain object in the tree, made a rect later
      objects.push_back(SceneObject::Create("Plain", other));
      break;
    case 14:
      if (!rt) RectTransform::Ensure(*target);
      break;
    case 15: {
      const int sizes[][2] = {{1080, 1920}, {540, 960}, {1170, 2532}, {1280, 720}, {0, 0}, {1081, 1919}};
      const auto& s = sizes[e.number % 6];
      Screen::SetSize(s[0], s[1]);
      break;
    }
    case 16: {  // the first canvas's scaler
      auto* scaler = objects[0]->GetComponent<CanvasScaler>();
      switch (e.number % 4) {
        case 0:
          scaler->SetReferenceResolution({std::max(1.0f, e.b.x * 100), 1920});
          break;
        case 1:
          scaler->SetMatchWidthOrHeight(e.flag ? 1.0f : 0.5f);
          break;
        case 2:
          scaler->SetUiScaleMode(e.flag ? CanvasScaler::ScaleMode::ConstantPixelSize
                                        : CanvasScaler::ScaleMode::ScaleWithScreenSize);
          scaler->SetScaleFactor(e.b.y);
          break;
        default:
          scaler->SetEnabled(!scaler->enabled());
      }
      break;
    }
    case 17:  // a canvas added, or one switched off and on
      if (Canvas* canvas = target->GetComponent<Canvas>()) {
        if (target != objects[0]) canvas->SetEnabled(!canvas->enabled());
      } else if (rt) {
        target->AddComponent<Canvas>();
      }
      break;
    case 18:  // a canvas component destroyed (the object stays)
      if (Canvas* canvas = target->GetComponent<Canvas>(); canvas && target != objects[0])
        e.flag ? side.world->Destroy(canvas) : side.world->DestroyImmediate(canvas);
      break;
    default: {  // a local position owed rather than written, then changed while still owed
      OwedPose& source = side.owed.emplace_back();
      source.target = target->transform();
      source.pose = {e.a.x, e.a.y, 0};
      source.target->OwePose(source);
      source.pose = {e.b.x, e.a.y, e.b.y};
    }
  }
}

// Everything the walk decides for one object, as bits: its local pose, and a rect's
// fields and rect.
std::vector<uint32_t> Layout(const SceneObject& o) {
  std::vector<uint32_t> bits;
  auto add = [&bits](std::initializer_list<float> values) {
    for (float v : values) bits.push_back(engine::FloatBits(v));
  };
  const Vec3 p = o.transform()->localPosition();
  const Vec3 s = o.transform()->localScale();
  add({p.x, p.y, p.z, s.x, s.y, s.z});
  const RectTransform* rt = o.transform()->AsRect();
  bits.push_back(rt ? 1 : 0);
  if (!rt) return bits;
  const engine::Rect r = rt->rect();
  add({rt->anchorMin().x, rt->anchorMin().y, rt->anchorMax().x, rt->anchorMax().y, rt->pivot().x, rt->pivot().y,
       rt->sizeDelta().x, rt->sizeDelta().y, r.x, r.y, r.width, r.height});
  return bits;
}

TEST(LayoutWalk, KeptPlacementsAgreeWithPlacingEveryRectAgain) {
  const float picks[] = {0.0f, -0.0f, 0.5f, 1.0f, 0.25f, 37.25f, -120.0f, 1e-3f, 333.3f, 2.0f};
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto pick = [&] { return picks[random() % std::size(picks)]; };
    auto pickVec = [&] { return Vec2{pick(), pick()}; };
    Screen::SetSize(1080, 1920);
    Side kept, full;
    for (Side* side : {&kept, &full}) {
      side->world->MakeCurrent();
      SceneObject* first = ui_test::MakeCanvas("Canvas");
      SceneObject* second = ui_test::MakeCanvas("Second", {720, 1280});
      second->GetComponent<Canvas>()->SetSortingOrder(1);
      side->objects = {first, second};
    }
    // A starting tree of rects under both canvases, and a plain object among them.
    for (int i = 0; i < 16; ++i) {
      Edit e;
      e.kind = i == 7 ? 13 : 12;
      e.other = random();
      e.flag = random() % 4 != 0;
      e.a = pickVec();
      e.b = pickVec();
      for (Side* side : {&kept, &full}) Apply(*side, e);
    }

    for (int frame = 0; frame < 300; ++frame) {
      const int edits = static_cast<int>(random() % 4);
      for (int k = 0; k < edits; ++k) {
        Edit e;
        e.kind = static_cast<int>(random() % kEditKinds);
        e.target = random();
        e.other = random();
        e.number = static_cast<int>(random() % 60);
        e.flag = random() % 2 != 0;
        e.a = pickVec();
        e.b = pickVec();
        for (Side* side : {&kept, &full}) Apply(*side, e);
      }
      if (frame % 3 == 1) {
        Edit e;
        e.kind = kOwedPoseEdit;
        e.target = static_cast<std::size_t>(frame) * 7;
        e.a = {picks[frame % 10], picks[(frame / 10) % 10]};
        e.b = {picks[(frame / 3) % 10], picks[(frame + 4) % 10]};
        for (Side* side : {&kept, &full}) Apply(*side, e);
      }
      kept.world.Step();
      full.world.Step();
      full.ui.SyncLayoutFully();
      for (std::size_t i = 0; i < kept.objects.size(); ++i)
        ASSERT_EQ(Layout(*kept.objects[i]), Layout(*full.objects[i])) << "frame " << frame << ", object " << i;
    }
    // The positions taken over from other code agree too.
    for (std::size_t i = 0; i < kept.objects.size(); ++i) {
      const RectTransform* rt = kept.objects[i]->transform()->AsRect();
      if (!rt) continue;
      EXPECT_EQ(rt->anchoredPosition(), full.objects[i]->transform()->AsRect()->anchoredPosition()) << i;
    }
    Screen::SetSize(1080, 1920);
  }
}

}  // namespace
