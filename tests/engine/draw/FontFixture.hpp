#pragma once
// The bundled fonts, loaded once per test.
#include <gtest/gtest.h>

#include <string>

#include "engine/draw/FontLibrary.hpp"
#include "engine/draw/GlyphAtlas.hpp"

namespace draw_tests {

struct FontFixture : ::testing::Test {
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(fonts.Load(std::string(HOSPITAL_CONTENT_DIR) + "/fonts", &error)) << error;
  }
  engine::FontLibrary fonts;
  engine::GlyphAtlas atlas;
};

}  // namespace draw_tests
