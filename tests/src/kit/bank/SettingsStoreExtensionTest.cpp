// 64-bit values and flags over the settings store: the stored text encoding, its
// reading rule and the flag rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/storage/SettingsStore.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"

namespace {

using PLGameplay::SettingsStoreExtension;

// The store is one shared instance, so whatever one test writes is there for the next until it is
// reset.
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// Base of the plain tests and of both parameterised fixtures below, so every case starts from the
// same reset store.
class SettingsStoreExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override { Store().ResetForTests(); }
};

// One stored text and what GetLong must make of it. An expected 5 for the empty text means the
// default was used; 0 means the text was there but could not be read as a number.
struct StoredTextCase {
  const char* text;
  int64_t expected;  // with the default 5
};

class GetLongOfStoredText : public SettingsStoreExtensionTest, public ::testing::WithParamInterface<StoredTextCase> {};

// The text goes in through SetString rather than SetLong, because SetLong could not produce the
// malformed forms.
TEST_P(GetLongOfStoredText, ReadsTheTextOrZero) {
  Store().SetString("k", GetParam().text);
  EXPECT_EQ(SettingsStoreExtension::GetLong("k", 5), GetParam().expected) << "text \"" << GetParam().text << "\"";
}

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Blanks around a number are skipped, but one foreign character anywhere makes the whole text 0:
// "1a" does not read as 1. Empty text gives the default, while a single blank gives 0. Numbers
// outside the 64-bit range also give 0 and are not held at the limit: 9223372036854775807 reads as
// itself, and one more reads as 0. The lowest value has no positive counterpart, so a reader that
// parses the digits first and negates afterwards would overflow on it.
INSTANTIATE_TEST_SUITE_P(
    Texts, GetLongOfStoredText,
    ::testing::Values(StoredTextCase{"", 5}, StoredTextCase{"42", 42}, StoredTextCase{"  42  ", 42},
                      StoredTextCase{"\t\n12\r\v\f", 12}, StoredTextCase{"-7", -7}, StoredTextCase{"+5", 5},
                      StoredTextCase{"007", 7}, StoredTextCase{"-0", 0}, StoredTextCase{"abc", 0},
                      StoredTextCase{"a1", 0}, StoredTextCase{"1a", 0}, StoredTextCase{"1 2", 0},
                      StoredTextCase{"1,000", 0}, StoredTextCase{"1.5", 0}, StoredTextCase{"--1", 0},
                      StoredTextCase{"+-1", 0}, StoredTextCase{"-", 0}, StoredTextCase{" ", 0},
                      StoredTextCase{"0x10", 0}, StoredTextCase{"9223372036854775807", kMax},
                      StoredTextCase{"9223372036854775808", 0}, StoredTextCase{"-9223372036854775808", kMin},
                      StoredTextCase{"-9223372036854775809", 0},
                      StoredTextCase{"99999999999999999999999", 0}));

// A value of the wrong kind counts as missing here, unlike unreadable text, which gives 0.
TEST_F(SettingsStoreExtensionTest, AMissingKeyOrOneOfAnotherKindGivesTheDefault) {
  EXPECT_EQ(SettingsStoreExtension::GetLong("missing", 5), 5);
  Store().SetInt("number", 9);
  EXPECT_EQ(SettingsStoreExtension::GetLong("number", 5), 5) << "a 32-bit integer is not the text encoding";
}

// Checks the exact text as well as the value read back, so a writer and reader that shared the
// same odd format would still fail. None of the values is the default 5, so falling back to the
// default cannot pass unnoticed.
TEST_F(SettingsStoreExtensionTest, SetLongWritesPlainBaseTenTextThatReadsBack) {
  for (int64_t value : {int64_t{0}, int64_t{-30}, int64_t{1234567}, kMax, kMin}) {
    SettingsStoreExtension::SetLong("k", value);
    EXPECT_EQ(Store().GetString("k"), std::to_string(value));
    EXPECT_EQ(SettingsStoreExtension::GetLong("k", 5), value);
  }
}

struct FlagCase {
  std::optional<int32_t> stored;  // none: key missing
  bool defaultValue;
  bool expected;
};

class GetBoolOfStoredInt : public SettingsStoreExtensionTest, public ::testing::WithParamInterface<FlagCase> {};

// An empty optional leaves the key unwritten, which is the one case here where the default
// decides.
TEST_P(GetBoolOfStoredInt, OnlyOneIsTrue) {
  if (GetParam().stored) Store().SetInt("flag", *GetParam().stored);
  EXPECT_EQ(SettingsStoreExtension::GetBool("flag", GetParam().defaultValue), GetParam().expected);
}

// 2 and -1 give false although the default is true: a stored integer overrides the default, and
// any value but 1 counts as false.
INSTANTIATE_TEST_SUITE_P(Flags, GetBoolOfStoredInt,
                         ::testing::Values(FlagCase{std::nullopt, true, true}, FlagCase{std::nullopt, false, false},
                                           FlagCase{1, false, true}, FlagCase{0, true, false},
                                           FlagCase{2, true, false}, FlagCase{-1, true, false}));

TEST_F(SettingsStoreExtensionTest, SetBoolWritesOneOrZero) {
  SettingsStoreExtension::SetBool("flag", true);
  // The fallback of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(Store().GetInt("flag", -1), 1);
  SettingsStoreExtension::SetBool("flag", false);
  EXPECT_EQ(Store().GetInt("flag", -1), 0);
  EXPECT_FALSE(SettingsStoreExtension::GetBool("flag", true));
}

// Both defaults are tried, because either one alone could match a fixed answer.
TEST_F(SettingsStoreExtensionTest, AFlagStoredAsTextReadsAsTheDefault) {
  Store().SetString("flag", "1");
  EXPECT_FALSE(SettingsStoreExtension::GetBool("flag", false));
  EXPECT_TRUE(SettingsStoreExtension::GetBool("flag", true));
}

}  // namespace
