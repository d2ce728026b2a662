// World systems: one of each class per world, made on first use, found again by
// any later ask, separate between worlds, and torn down last made first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.hpp"

namespace {

std::vector<std::string> g_torn;

struct First final : engine::WorldSystem {
  explicit First(engine::World&) {}
  ~First() override { g_torn.push_back("first"); }
};

// Asks for First while it is being made, as systems that build on others do.
struct Second final : engine::WorldSystem {
  explicit Second(engine::World& w) : first(w.GetSystem<First>()) {}
  ~Second() override { g_torn.push_back("second"); }
  First& first;
};

struct NeverMade final : engine::WorldSystem {
  explicit NeverMade(engine::World&) {}
};

TEST(WorldSystemTest, OnePerWorldFoundAgainAndTornDownLastMadeFirst) {
  g_torn.clear();
  {
    engine::World a;
    engine::World b;
    EXPECT_EQ(a.FindSystem<First>(), nullptr);
    Second& second = a.GetSystem<Second>();
    EXPECT_EQ(&second.first, a.FindSystem<First>()) << "made for Second, found by a later ask";
    EXPECT_EQ(&a.GetSystem<Second>(), &second);
    EXPECT_EQ(a.FindSystem<NeverMade>(), nullptr);
    EXPECT_EQ(b.FindSystem<First>(), nullptr) << "another world has its own";
    First& inB = b.GetSystem<First>();
    EXPECT_NE(&inB, a.FindSystem<First>());
    EXPECT_EQ(b.FindSystem<Second>(), nullptr);
  }
  // b goes first (declared last): its one system, then a's, Second (made last) before First.
  EXPECT_EQ(g_torn, (std::vector<std::string>{"first", "second", "first"}));
}

}  // namespace
