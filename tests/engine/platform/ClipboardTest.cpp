#include "engine/platform/Clipboard.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/StaticState.hpp"

namespace {

using engine::platform::ClipboardResult;
using engine::platform::SystemClipboard;

ClipboardResult Write(const std::string& text) {
  ClipboardResult result;
  SystemClipboard().Write(text, [&](const ClipboardResult& r) { result = r; });
  return result;
}

std::string Read() {
  std::string text = "(no answer)";
  SystemClipboard().Read([&](const ClipboardResult& r) { text = r.text; });
  return text;
}

// The stand-in keeps the last text within its bound, answers at once, refuses a
// text past the bound without losing the one it holds, and is emptied by a reset.
TEST(ClipboardTest, StandInKeepsTheLastTextWithinItsBound) {
  engine::StaticState::ResetAll();
  EXPECT_EQ(Read(), "");
  EXPECT_TRUE(Write("HOSPITAL-1-abc-00000000").ok);
  EXPECT_EQ(Read(), "HOSPITAL-1-abc-00000000");
  EXPECT_TRUE(Write(std::string(engine::platform::kClipboardTextLimit, 'x')).ok);

  const ClipboardResult tooLong = Write(std::string(engine::platform::kClipboardTextLimit + 1, 'y'));
  EXPECT_FALSE(tooLong.ok);
  EXPECT_NE(tooLong.error.find("too long"), std::string::npos) << tooLong.error;
  EXPECT_EQ(Read(), std::string(engine::platform::kClipboardTextLimit, 'x'));

  engine::StaticState::ResetAll();
  EXPECT_EQ(Read(), "");
}

}  // namespace
