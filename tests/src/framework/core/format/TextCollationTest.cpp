// Text order of the current culture: the locale's std::collate, or byte order when
// the culture's locale is not installed.
#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "engine/core/StaticState.hpp"
#include "src/framework/core/format/Culture.hpp"
#include "src/framework/core/format/TextCollation.hpp"

namespace {

namespace F = PLCore::Format;

class TextCollationTest : public ::testing::Test {
 protected:
  // Drops the culture a test installed, whose locale or facet would otherwise order the texts of
  // the next test.
  void TearDown() override { engine::StaticState::ResetAll(); }
};

// Orders texts by their length first: shows that the culture's facet is what decides.
class ShortFirstCollate : public std::collate<char> {
 protected:
  // Each text comes as a half-open range, so the pointer difference is its length. "Zoe" against
  // "Anna" is 3 against 4 and gives -1; equal lengths go on to the base class, so identical texts
  // still compare as 0.
  int do_compare(const char* a1, const char* a2, const char* b1, const char* b2) const override {
    if (a2 - a1 != b2 - b1) return a2 - a1 < b2 - b1 ? -1 : 1;
    return std::collate<char>::do_compare(a1, a2, b1, b2);
  }
};

// The std::locale constructor throws std::runtime_error for a name the system does not know, which
// makes trying it the way to ask.
bool LocaleInstalled(const char* name) {
  try {
    std::locale l(name);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

TEST_F(TextCollationTest, AMissingLocaleFallsBackToByteOrder) {
  F::Culture c = F::Culture::English();
  c.collationLocale = "xx_NOWHERE.UTF-8";
  F::SetCurrentCulture(c);
  EXPECT_FALSE(F::TextOrderUsesLocale());
  EXPECT_LT(F::CompareText("Anna", "Zoe"), 0);
  EXPECT_GT(F::CompareText("anna", "Zoe"), 0) << "bytes: lowercase after uppercase";
  EXPECT_EQ(F::CompareText("Zoe", "Zoe"), 0);
  EXPECT_LT(F::CompareText("Zo", "Zoe"), 0);
  // The second text starts with byte 0xC3, which is 195 unsigned but -61 as a signed char. A
  // signed comparison would put it before "Z", which is 90.
  EXPECT_LT(F::CompareText("Z", "\xc3\x84"), 0) << "bytes compare unsigned: UTF-8 lead bytes after ASCII";
}

TEST_F(TextCollationTest, AnEmptyLocaleNameMeansByteOrder) {
  F::Culture c = F::Culture::English();
  c.collationLocale.clear();
  F::SetCurrentCulture(c);
  EXPECT_FALSE(F::TextOrderUsesLocale());
  // "B" is byte 66 and "a" is 97, so capitals come first here, unlike in a dictionary order.
  EXPECT_LT(F::CompareText("B", "a"), 0);
}

TEST_F(TextCollationTest, TheCulturesCollateFacetDecidesTheOrder) {
  F::Culture c = F::Culture::English();
  // The new locale copies the classic one with its collate facet replaced. It also takes ownership
  // of the facet and deletes it with its last user, so the bare new needs no matching delete.
  c.collation = std::locale(std::locale::classic(), new ShortFirstCollate);
  F::SetCurrentCulture(c);
  EXPECT_TRUE(F::TextOrderUsesLocale());
  // Byte order would give the opposite sign, so this result can only come from the facet.
  EXPECT_LT(F::CompareText("Zoe", "Anna"), 0);
  EXPECT_GT(F::CompareText("Anna", "Zoe"), 0);
  EXPECT_EQ(F::CompareText("Anna", "Anna"), 0);
}

TEST_F(TextCollationTest, AnInstalledSystemLocaleIsUsedByName) {
  // Which locales exist depends on the machine, so the test is skipped instead of failing where
  // this one is absent.
  if (!LocaleInstalled("C.UTF-8")) GTEST_SKIP() << "C.UTF-8 is not installed here";
  F::Culture c = F::Culture::English();
  c.collationLocale = "C.UTF-8";
  F::SetCurrentCulture(c);
  EXPECT_TRUE(F::TextOrderUsesLocale());
  EXPECT_LT(F::CompareText("Anna", "Zoe"), 0);
  EXPECT_GT(F::CompareText("Zoe", "Anna"), 0);
}

}  // namespace
