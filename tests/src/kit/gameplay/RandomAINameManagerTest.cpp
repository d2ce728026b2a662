// Generated opponent names: the table's groups and the cycle through the shuffled list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "src/kit/gameplay/RandomAINameManager.hpp"
#include "src/kit/gameplay/RandomAINames.hpp"
#include "tests/src/kit/gameplay/KitFixture.hpp"

namespace {

class RandomAINameManagerTest : public kit_tests::KitTest {};

// `index` counts from 0, while the failure messages below count groups from 1. The group starts
// after the sizes of all groups before it: index 2 begins at size 0 plus size 1.
std::vector<std::string> Group(std::size_t index) {
  std::size_t begin = std::accumulate(kRandomAINameGroupSizes.begin(), kRandomAINameGroupSizes.begin() + index,
                                      std::size_t{0});
  const auto& table = RandomAINameTable();
  return {table.begin() + begin, table.begin() + begin + kRandomAINameGroupSizes[index]};
}

bool AllAscii(const std::vector<std::string>& names) {
  return std::all_of(names.begin(), names.end(), [](const std::string& n) {
    // The cast matters where char is signed: a UTF-8 byte from 0x80 up would then be negative and
    // pass the comparison.
    return std::all_of(n.begin(), n.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  });
}

// The first code point of a UTF-8 text.
char32_t FirstCodePoint(const std::string& s) {
  // Handles sequences of one to three bytes, which covers the blocks tested here. The lead byte
  // picks the length and each following byte adds six bits: E6 9E 97 gives 0x6000 | 0x780 | 0x17 =
  // 0x6797. An empty text gives 0, its terminator.
  auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  if (b(0) < 0x80) return b(0);
  if (b(0) < 0xE0) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
}

// Both bounds are inclusive, and only the first character of a name is looked at.
bool AllInBlock(const std::vector<std::string>& names, char32_t first, char32_t last) {
  return std::all_of(names.begin(), names.end(), [&](const std::string& n) {
    char32_t c = FirstCodePoint(n);
    return c >= first && c <= last;
  });
}

TEST_F(RandomAINameManagerTest, TheTableHasTenGroupsOfTheirScripts) {
  EXPECT_EQ(std::accumulate(kRandomAINameGroupSizes.begin(), kRandomAINameGroupSizes.end(), std::size_t{0}), 253u);
  for (std::size_t g : {0u, 4u, 5u, 9u}) EXPECT_TRUE(AllAscii(Group(g))) << "group " << g + 1;
  for (std::size_t g : {1u, 6u}) EXPECT_TRUE(AllInBlock(Group(g), 0x4E00, 0x9FFF)) << "Han, group " << g + 1;
  for (std::size_t g : {2u, 7u}) EXPECT_TRUE(AllInBlock(Group(g), 0x3041, 0x309F)) << "hiragana, group " << g + 1;
  for (std::size_t g : {3u, 8u}) EXPECT_TRUE(AllInBlock(Group(g), 0xAC00, 0xD7A3)) << "Hangul, group " << g + 1;
  auto chinese = Group(1);
  // One name of this group ends in a space, and the table must keep it that way.
  EXPECT_EQ(std::count_if(chinese.begin(), chinese.end(), [](const std::string& n) { return n.back() == ' '; }), 1);
}

TEST_F(RandomAINameManagerTest, ExactlyThreeNamesRepeat) {
  std::map<std::string, int> counts;
  for (auto name : RandomAINameTable()) ++counts[std::string(name)];
  std::vector<std::string> repeated;
  // The count is part of the text, so a name that occurred three times would fail as well.
  for (const auto& [name, n] : counts)
    if (n > 1) repeated.push_back(name + "x" + std::to_string(n));
  // Sorting is by bytes, which puts the ASCII name ahead of the hiragana and the Han one.
  std::sort(repeated.begin(), repeated.end());
  EXPECT_EQ(repeated, (std::vector<std::string>{"Jordanx2", "ひかるx2", "林悦x2"}));
  auto feminineChinese = Group(6);
  EXPECT_EQ(feminineChinese.back(), "林悦");
}

TEST_F(RandomAINameManagerTest, NamesComeInTheShuffledOrderAndRepeatAfterAll) {
  RandomAINameManager& m = *RandomAINameManager::Instance();
  const std::vector<std::string>& list = m.NameList();
  std::vector<std::string> table(RandomAINameTable().begin(), RandomAINameTable().end());
  EXPECT_NE(list, table) << "shuffled when initialised";
  // A permutation check also compares how often a name occurs, so the repeated names must survive
  // the shuffle.
  EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), table.begin(), table.end()));
  std::vector<std::string> handedOut;
  // 253 is the table's full size, so this is exactly one cycle. `list` is a reference, so the
  // comparison after the loop also shows that handing out names leaves the order alone.
  for (int i = 0; i < 253; ++i) handedOut.push_back(m.GetRandomName());
  EXPECT_EQ(handedOut, list);
  EXPECT_EQ(m.GetRandomName(), handedOut.front()) << "the 254th call returns the first name again";
}

}  // namespace
