// Transform hierarchy maths and sibling order.
#include <gtest/gtest.h>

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

}  // namespace
