#pragma once
// A headless world whose resources come from this folder's data/ tree.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Resources.hpp"
#include "tests/support/TestWorld.hpp"

namespace render_tests {

struct RenderFixture : ::testing::Test {
  RenderFixture() {
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(std::string(HOSPITAL_TEST_DATA) + "/data");
  }
  ~RenderFixture() override { engine::Resources::Clear(); }
  testing_support::TestWorld tw;
};

}  // namespace render_tests
