// Palettes per level: the cycle through the list, and levels without a palette.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "src/game/hud/palettes/SimplePaletteManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using engine::AssetRef;
using PLGameplay::SimplePaletteManager;
using PLGameplay::SimplePaletteScriptable;

// Checks which palette the manager hands out for a level, how it answers when there is none, and
// that a subclass can replace the choice. This helper builds separate palette objects with
// different paths, and the tests compare the manager's answer with the list entry they expect.
std::vector<AssetRef<SimplePaletteScriptable>> Palettes(int count) {
  std::vector<AssetRef<SimplePaletteScriptable>> out;
  for (int i = 0; i < count; ++i) {
    auto p = std::make_shared<SimplePaletteScriptable>();
    p->SetPath("Palettes/" + std::to_string(i));
    out.emplace_back(p);
  }
  return out;
}

struct CycleCase {
  int palettes;
  int32_t level;
  int expectedPalette;
};

class PaletteCycle : public ::testing::TestWithParam<CycleCase> {
 protected:
  testing_support::TestWorld world;
};

TEST_P(PaletteCycle, LevelModuloTheListLength) {
  auto palettes = Palettes(GetParam().palettes);
  SimplePaletteManager& m = *SimplePaletteManager::Instance();
  m.SetPalettes(palettes);
  EXPECT_EQ(m.GetPaletteForLevel(GetParam().level), palettes[static_cast<std::size_t>(GetParam().expectedPalette)]);
}

// The lists cover a single palette, the wrap at the list's end and the largest 32-bit level:
// 2147483647 % 4 = 3, so no overflow may creep in.
INSTANTIATE_TEST_SUITE_P(Levels, PaletteCycle,
                         ::testing::Values(CycleCase{1, 0, 0}, CycleCase{1, 5, 0}, CycleCase{1, 1000, 0},
                                           CycleCase{3, 0, 0}, CycleCase{3, 1, 1}, CycleCase{3, 2, 2},
                                           CycleCase{3, 3, 0}, CycleCase{3, 4, 1}, CycleCase{4, 7, 3},
                                           CycleCase{4, 8, 0}, CycleCase{4, 2147483647, 3}));

TEST(SimplePaletteManager, NegativeLevelsAndAnEmptyListHaveNoPalette) {
  testing_support::TestWorld world;
  SimplePaletteManager& m = *SimplePaletteManager::Instance();
  engine::LogCapture log;
  // An empty list has no length to take the modulo by, so the answer is an empty reference plus an
  // error in the log.
  EXPECT_FALSE(m.GetPaletteForLevel(0)) << "empty list";
  m.SetPalettes(Palettes(3));
  // In C++ -1 % 3 is -1, which is no valid index, so negative levels need their own refusal. It
  // logs the second of the two errors counted below.
  EXPECT_FALSE(m.GetPaletteForLevel(-1));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << log.Dump();
}

// A derived manager chooses differently through the overridable lookup.
class LastPaletteManager : public SimplePaletteManager {
  ENGINE_OBJECT(LastPaletteManager, SimplePaletteManager)
 public:
  // Ignores the level and takes the last entry. back() needs a non-empty list, so the palettes
  // must be set first.
  AssetRef<SimplePaletteScriptable> GetPaletteForLevel(int32_t) override { return m_palettes.back(); }
};
ENGINE_REGISTER(LastPaletteManager, "Tests.LastPaletteManager")

TEST(SimplePaletteManager, ADerivedManagerOverridesTheChoice) {
  testing_support::TestWorld world;
  auto* m = world->CreateObject("Palettes")->AddComponent<LastPaletteManager>();
  auto palettes = Palettes(3);
  m->SetPalettes(palettes);
  // Called through the base type to prove that the lookup is virtual: the base rule would give
  // palettes[0] for level 0, the override gives palettes[2].
  SimplePaletteManager* base = m;
  EXPECT_EQ(base->GetPaletteForLevel(0), palettes[2]);
}

}  // namespace
