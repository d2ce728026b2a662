// "--size WxH": what is taken and what is refused.
#include "app/SizeOption.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each row is parsed into a fresh PixelSize, so the default is still there to check after a
// refusal. Both sides must be whole numbers from 1 to 16384, joined by x or X: 16384x16384 passes,
// 16385x10 does not.
TEST(SizeOptionTest, ReadsWidthByHeightWithinLimits) {
  struct Case {
    std::string text;
    bool ok;
    // Compared only when ok is true; the zeros in refused rows are placeholders.
    int32_t w, h;
  };
  const std::vector<Case> cases = {
      {"540x960", true, 540, 960},   {"1080X1920", true, 1080, 1920}, {"1x1", true, 1, 1},
      {"16384x16384", true, 16384, 16384},
      {"0x960", false, 0, 0},        {"540x0", false, 0, 0},          {"-5x10", false, 0, 0},
      {"16385x10", false, 0, 0},     {"540", false, 0, 0},            {"x960", false, 0, 0},
      {"540x", false, 0, 0},         {"540x960x3", false, 0, 0},      {" 540x960", false, 0, 0},
      {"5.5x10", false, 0, 0},       {"99999999999x1", false, 0, 0},  {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    app::PixelSize size;
    std::string error;
    EXPECT_EQ(app::ParseSize(c.text, size, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(size.width, c.w) << c.text;
      EXPECT_EQ(size.height, c.h) << c.text;
    } else {
      EXPECT_NE(error.find("WIDTHxHEIGHT"), std::string::npos) << c.text;
      // Nothing sets size before the call, so 540 here is PixelSize's own default width.
      EXPECT_EQ(size.width, 540) << "a refused size leaves the default: " << c.text;
    }
  }
}

}  // namespace
