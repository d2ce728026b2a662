// Transform hierarchy maths and sibling order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/TransformWatch.hpp"
#include "engine/core/World.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::Quat;
using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerRoundTripsThroughQuaternions) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 90, 0}, {45, 0, 0}, {350, 10, 200}, {80, 170, 5}};
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    Quat back = Quat::Euler(q.EulerAngles());
    EXPECT_NEAR(std::fabs(Quat::Dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Math, YawOfNinetyTurnsForwardToRight) {
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  ExpectNear(Quat::LookRotation(Vec3::Right()) * Vec3::Forward(), Vec3::Right());
}

TEST(Transform, WorldAndLocalConvertThroughTheHierarchy) {
  testing_support::TestWorld tw;
  auto* parent = tw->CreateObject("P");
  auto* child = tw->CreateObject("C", parent);
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalRotation(Quat::Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 2, 2});
  child->transform()->SetLocalPosition({0, 0, 1});
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->forward(), Vec3::Right());
  child->transform()->SetPosition({10, 4, 0});
  ExpectNear(child->transform()->localPosition(), {0, 2, 0});
  ExpectNear(parent->transform()->InverseTransformPoint(parent->transform()->TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, ReparentingKeepsTheWorldPoseWhenAsked) {
  testing_support::TestWorld tw;
  auto* a = tw->CreateObject("A");
  auto* b = tw->CreateObject("B");
  b->transform()->SetLocalPosition({5, 0, 0});
  a->transform()->SetLocalPosition({1, 1, 1});
  a->SetParent(b, true);
  ExpectNear(a->transform()->position(), {1, 1, 1});
  ExpectNear(a->transform()->localPosition(), {-4, 1, 1});
  a->SetParent(nullptr, false);
  ExpectNear(a->transform()->position(), {-4, 1, 1});
}

TEST(Transform, LookAtFacesTheTarget) {
  testing_support::TestWorld tw;
  auto* o = tw->CreateObject("O");
  o->transform()->SetPosition({1, 0, 1});
  o->transform()->LookAt({1, 0, 5});
  ExpectNear(o->transform()->forward(), Vec3::Forward());
  o->transform()->LookAt({-3, 0, 1});
  ExpectNear(o->transform()->forward(), {-1, 0, 0});
}

TEST(Transform, SiblingIndexOrdersChildren) {
  testing_support::TestWorld tw;
  auto* p = tw->CreateObject("P");
  auto* a = tw->CreateObject("A", p);
  auto* b = tw->CreateObject("B", p);
  auto* c = tw->CreateObject("C", p);
  c->SetSiblingIndex(0);
  EXPECT_EQ(p->child(0), c);
  EXPECT_EQ(p->child(1), a);
  EXPECT_EQ(p->child(2), b);
  EXPECT_EQ(b->siblingIndex(), 2);
  EXPECT_EQ(p->Find("A"), a);
  EXPECT_EQ(p->transform()->Find("B"), b->transform());
}

TEST(Transform, ActiveInHierarchyFollowsParents) {
  testing_support::TestWorld tw;
  auto* p = tw->CreateObject("P");
  auto* c = tw->CreateObject("C", p);
  p->SetActive(false);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  c->SetParent(nullptr);
  EXPECT_TRUE(c->activeInHierarchy());
}

// The parent as the scene objects have it, not as the transform keeps it.
const engine::Transform* HierarchyParent(const engine::Transform& t) {
  const engine::SceneObject* p = t.sceneObject()->parent();
  return p ? p->transform() : nullptr;
}
// World poses computed afresh from the local values up the chain, without anything kept.
Vec3 FreshPoint(const engine::Transform& t, Vec3 local) {
  const Vec3 here = t.localRotation() * Vec3::Scale(t.localScale(), local) + t.localPosition();
  const engine::Transform* p = HierarchyParent(t);
  return p ? FreshPoint(*p, here) : here;
}
Vec3 FreshPosition(const engine::Transform& t) {
  const engine::Transform* p = HierarchyParent(t);
  return p ? FreshPoint(*p, t.localPosition()) : t.localPosition();
}
Quat FreshRotation(const engine::Transform& t) {
  const engine::Transform* p = HierarchyParent(t);
  return p ? FreshRotation(*p) * t.localRotation() : t.localRotation();
}
Vec3 FreshScale(const engine::Transform& t) {
  const engine::Transform* p = HierarchyParent(t);
  return p ? Vec3::Scale(FreshScale(*p), t.localScale()) : t.localScale();
}
bool SameBits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// The kept world pose must be exactly the fresh one after any mix of local edits,
// moves to other parents (keeping the world pose or not), detaching to the root and
// queries of some objects in between (which keep their pose while others go stale).
TEST(Transform, KeptWorldPoseMatchesAFreshWalkThroughRandomEdits) {
  testing_support::TestWorld tw;
  engine::LogCapture refusals;  // moves under an object's own descendant are refused with an error
  std::mt19937 random(7);
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<engine::SceneObject*> objects;
  for (int i = 0; i < 24; ++i)
    objects.push_back(tw->CreateObject("O", i == 0 ? nullptr : objects[random() % objects.size()]));
  for (int round = 0; round < 2000; ++round) {
    engine::SceneObject* o = objects[random() % objects.size()];
    engine::Transform* t = o->transform();
    switch (random() % 6) {
      case 0: t->SetLocalPosition({uniform(-5, 5), uniform(-5, 5), uniform(-5, 5)}); break;
      case 1: t->SetLocalRotation(Quat::Euler(uniform(0, 360), uniform(0, 360), uniform(0, 360))); break;
      case 2: t->SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)}); break;
      case 3: t->SetPosition({uniform(-5, 5), uniform(-5, 5), uniform(-5, 5)}); break;
      case 4: o->SetParent(objects[random() % objects.size()], random() % 2 == 0); break;  // own subtree refused
      case 5: o->SetParent(nullptr, random() % 2 == 0); break;
    }
    for (engine::SceneObject* q : objects) {
      if (random() % 3 != 0) continue;
      const engine::Transform& qt = *q->transform();
      const Vec3 position = qt.position(), fresh = FreshPosition(qt);
      const Quat rotation = qt.rotation(), freshRotation = FreshRotation(qt);
      const Vec3 scale = qt.lossyScale(), freshScale = FreshScale(qt);
      ASSERT_TRUE(SameBits(&position, &fresh, sizeof(Vec3))) << "round " << round;
      ASSERT_TRUE(SameBits(&rotation, &freshRotation, sizeof(Quat))) << "round " << round;
      ASSERT_TRUE(SameBits(&scale, &freshScale, sizeof(Vec3))) << "round " << round;
    }
  }
}

// The same bits, except that any NaN is as good as another: which NaN an operation on
// two of them gives depends on the order the compiler puts the operands in.
template <class V>
bool SameValues(const V& a, const V& b) {
  constexpr std::size_t n = sizeof(V) / sizeof(float);
  float x[n], y[n];
  std::memcpy(x, &a, sizeof(V));
  std::memcpy(y, &b, sizeof(V));
  for (std::size_t i = 0; i < n; ++i)
    if (!(std::isnan(x[i]) && std::isnan(y[i])) && engine::FloatBits(x[i]) != engine::FloatBits(y[i])) return false;
  return true;
}

// Below a root that sits at the origin unturned and unscaled the pose takes a shorter
// way; the roots here keep going to that pose and off it (by -0, a turn, a scale, a
// parent of their own), and the values below include zeros of both signs and
// non-finite ones, whose bits that way must keep too.
TEST(Transform, WorldPoseBelowARootAtTheOriginMatchesAFreshWalk) {
  testing_support::TestWorld tw;
  engine::LogCapture refusals;  // a root put under itself is refused with an error
  std::mt19937 random(11);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.5f, -3.25f, 1e-39f, inf, -inf, nan};
  auto value = [&] { return values[random() % std::size(values)]; };
  std::vector<engine::SceneObject*> roots, below;
  for (int i = 0; i < 3; ++i) roots.push_back(tw->CreateObject("Root"));
  for (int i = 0; i < 8; ++i) below.push_back(tw->CreateObject("Below", roots[random() % roots.size()]));
  for (int round = 0; round < 3000; ++round) {
    engine::Transform* root = roots[random() % roots.size()]->transform();
    engine::Transform* t = below[random() % below.size()]->transform();
    switch (random() % 8) {
      case 0: root->SetLocalPosition(Vec3::Zero()); root->SetLocalRotation(Quat::Identity()); root->SetLocalScale(Vec3::One()); break;
      case 1: root->SetLocalPosition({random() % 2 ? -0.0f : 0.0f, 0.0f, random() % 2 ? 0.0f : 0.5f}); break;
      case 2: root->SetLocalRotation(random() % 2 ? Quat::Identity() : Quat::Euler(0, 90, 0)); break;
      case 3: root->SetLocalScale(random() % 2 ? Vec3::One() : Vec3{1, 2, 1}); break;
      case 4: root->sceneObject()->SetParent(random() % 4 ? nullptr : roots[random() % roots.size()], false); break;
      case 5: t->SetLocalPosition({value(), value(), value()}); break;
      case 6: t->SetLocalRotation(random() % 2 ? Quat{value(), value(), value(), value()} : Quat::Euler(0, 30, 0)); break;
      case 7: t->SetLocalScale({value(), value(), value()}); break;
    }
    for (engine::SceneObject* q : below) {
      if (random() % 2 != 0) continue;
      const engine::Transform& qt = *q->transform();
      const Vec3 position = qt.position(), fresh = FreshPosition(qt);
      const Quat rotation = qt.rotation(), freshRotation = FreshRotation(qt);
      const Vec3 scale = qt.lossyScale(), freshScale = FreshScale(qt);
      ASSERT_TRUE(SameValues(position, fresh)) << "round " << round;
      ASSERT_TRUE(SameValues(rotation, freshRotation)) << "round " << round;
      ASSERT_TRUE(SameValues(scale, freshScale)) << "round " << round;
    }
  }
}

// A transform replaced on an object that already has children and components (as a
// UI rect replaces the plain one): everything that pointed at the old one follows.
TEST(Transform, ReplacedTransformBecomesTheParentAndTheComponentsTransform) {
  testing_support::TestWorld tw;
  engine::SceneObject holder("Holder");
  engine::Component* component = holder.AddComponent<engine::Behaviour>();
  engine::SceneObject* child = holder.AttachChild(std::make_unique<engine::SceneObject>("Child"));
  holder.transform()->SetLocalPosition({1, 2, 3});
  child->transform()->SetLocalPosition({0, 1, 0});
  (void)child->transform()->position();

  holder.ReplaceTransform(std::make_unique<engine::Transform>());
  holder.transform()->SetLocalScale({2, 2, 2});
  EXPECT_EQ(child->transform()->parent(), holder.transform());
  EXPECT_EQ(component->transform(), holder.transform());
  EXPECT_EQ(holder.transform()->transform(), holder.transform());
  EXPECT_EQ(child->transform()->position(), Vec3(1, 4, 3));
  // The child moves on with its new parent: detached, it is a root again.
  std::unique_ptr<engine::SceneObject> detached = holder.DetachChild(child);
  EXPECT_EQ(detached->transform()->parent(), nullptr);
  EXPECT_EQ(detached->transform()->position(), Vec3(0, 1, 0));
}

TEST(Transform, ChangeCountMovesOnlyWhenTheWorldPoseMayHaveChanged) {
  testing_support::TestWorld tw;
  auto* parent = tw->CreateObject("P");
  auto* child = tw->CreateObject("C", parent);
  auto* other = tw->CreateObject("Other");
  engine::Transform& t = *child->transform();
  (void)t.position();
  const uint64_t before = t.changeCount();
  // The same value again, or a change elsewhere, leaves it alone.
  t.SetLocalPosition(t.localPosition());
  other->transform()->SetLocalPosition({1, 2, 3});
  EXPECT_EQ(t.changeCount(), before);
  parent->transform()->SetLocalScale({2, 2, 2});
  EXPECT_NE(t.changeCount(), before);
  (void)t.position();
  const uint64_t afterScale = t.changeCount();
  child->SetParent(other, false);
  EXPECT_NE(t.changeCount(), afterScale);
}

// What a watch hears: each step is a change and the watched transforms it must list
// (in report order). The scene: Root > Mid > Leaf, and Other, with Mid and Leaf watched
// (Leaf twice) and Root and Other not. The list is cleared after each step.
TEST(TransformWatch, ReportsWatchedTransformsThatMoveOnceUntilCleared) {
  testing_support::TestWorld tw;
  auto* root = tw->CreateObject("Root");
  auto* mid = tw->CreateObject("Mid", root);
  auto* leaf = tw->CreateObject("Leaf", mid);
  auto* other = tw->CreateObject("Other");
  engine::TransformWatch watch;
  auto names = [&] {
    std::vector<std::string> out;
    for (engine::Transform* t : watch.moved()) out.push_back(t->sceneObject()->name());
    watch.Clear();
    return out;
  };
  using Names = std::vector<std::string>;
  watch.Watch(*mid->transform());
  watch.Watch(*leaf->transform());
  watch.Watch(*leaf->transform());
  // Newly watched transforms start on the list, once however often they are watched.
  EXPECT_EQ(names(), (Names{"Mid", "Leaf"}));
  struct Step {
    const char* what;
    std::function<void()> change;
    Names expect;
  };
  const Step steps[] = {
      {"nothing", [] {}, {}},
      {"the same value again", [&] { mid->transform()->SetLocalPosition(mid->transform()->localPosition()); }, {}},
      {"an unwatched root moves", [&] { other->transform()->SetLocalPosition({1, 0, 0}); }, {}},
      {"the parent of both", [&] { root->transform()->SetLocalScale({2, 2, 2}); }, {"Mid", "Leaf"}},
      {"the leaf twice", [&] {
         leaf->transform()->SetLocalPosition({0, 1, 0});
         leaf->transform()->SetLocalPosition({0, 2, 0});
       }, {"Leaf"}},
      {"the leaf, then its parent", [&] {
         leaf->transform()->SetLocalRotation(Quat::Euler(0, 30, 0));
         mid->transform()->SetLocalPosition({0, 0, 5});
       }, {"Leaf", "Mid"}},
      {"the leaf moves to another parent", [&] { leaf->SetParent(other, true); }, {"Leaf"}},
      {"its new parent moves", [&] { other->transform()->SetLocalPosition({3, 0, 0}); }, {"Leaf"}},
      {"the old parent no longer carries it", [&] { mid->transform()->SetLocalPosition({0, 0, 6}); }, {"Mid"}},
      {"deactivated and activated again", [&] {
         other->SetActive(false);
         other->SetActive(true);
       }, {}},
      {"one of the leaf's two watchers leaves", [&] {
         watch.Unwatch(*leaf->transform());
         other->transform()->SetLocalPosition({4, 0, 0});
       }, {"Leaf"}},
      {"the other leaves too", [&] {
         watch.Unwatch(*leaf->transform());
         other->transform()->SetLocalPosition({5, 0, 0});
       }, {}},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(names(), step.expect) << step.what;
  }
  // Left stale by someone else's change and never queried, a watched transform still
  // reports the next move: clearing brought it up to date.
  root->transform()->SetLocalPosition({0, 1, 0});
  watch.Clear();
  root->transform()->SetLocalPosition({0, 2, 0});
  EXPECT_EQ(names(), (Names{"Mid"}));
}

// A watched transform replaced on its object hands the watch (and its tag) to the new
// one, which is listed; one that goes while listed leaves the list; the tag goes with
// the last Unwatch.
TEST(TransformWatch, FollowsAReplacedTransformAndForgetsOneThatGoes) {
  testing_support::TestWorld tw;
  engine::TransformWatch watch;
  engine::SceneObject holder("Holder");
  auto* noted = holder.AddComponent<engine::Behaviour>();
  EXPECT_EQ(watch.Watch(*holder.transform()), 1u);
  EXPECT_EQ(watch.Watch(*holder.transform()), 2u);
  watch.SetTag(*holder.transform(), noted->Handle());
  watch.Clear();
  holder.ReplaceTransform(std::make_unique<engine::Transform>());
  ASSERT_EQ(watch.moved().size(), 1u);
  EXPECT_EQ(watch.moved()[0], holder.transform());
  EXPECT_EQ(engine::TransformWatch::Tag(*holder.transform()), noted->Handle());
  EXPECT_EQ(watch.Unwatch(*holder.transform()), 1u);
  EXPECT_EQ(engine::TransformWatch::Tag(*holder.transform()), noted->Handle());
  watch.Clear();
  holder.transform()->SetLocalPosition({1, 0, 0});
  EXPECT_EQ(watch.moved().size(), 1u);
  watch.Clear();
  {
    engine::SceneObject gone("Gone");
    watch.Watch(*gone.transform());
    EXPECT_EQ(watch.moved().size(), 1u);
  }
  EXPECT_EQ(watch.moved().size(), 0u);
  EXPECT_EQ(watch.Unwatch(*holder.transform()), 0u);
  EXPECT_TRUE(engine::TransformWatch::Tag(*holder.transform()).IsNull());
  holder.transform()->SetLocalPosition({2, 0, 0});
  EXPECT_EQ(watch.moved().size(), 0u);
}

}  // namespace
