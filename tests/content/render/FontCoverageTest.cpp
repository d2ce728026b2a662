// The game's fonts have a glyph for every character it shows: every text and
// prefix or suffix written in the content (scenes and templates), and the texts
// the code puts together (prices, levels, speeds, rewards, "MAX"). A missing glyph
// would draw as the font's empty box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/draw/FontLibrary.hpp"

namespace {

// Text fields of UI labels and the fixed words around numbers.
const char* const kTextFields[] = {"text", "m_prefix", "m_suffix"};
// What the code writes around numbers (upgrade buttons, experience bar, bank,
// level-up reward, speedometer), with every digit, the sign and the decimal point.
const char* const kCodeTexts[] = {"$", "Size: ", "Level: ", "x", "MAX", "+ $", " ", "0123456789", "-", "."};

void CollectTexts(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      for (const char* field : kTextFields)
        if (it.key() == field && it.value().is_string()) out.insert(it.value().get<std::string>());
      CollectTexts(it.value(), out);
    }
  } else if (node.is_array()) {
    for (const nlohmann::json& item : node) CollectTexts(item, out);
  }
}

// Code points of UTF-8 text.
std::set<uint32_t> CodePoints(const std::string& text) {
  std::set<uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.insert(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

TEST(FontCoverageTest, BothFacesHaveAGlyphForEveryCharacterTheGameShows) {
  engine::FontLibrary fonts;
  std::string error;
  ASSERT_TRUE(fonts.Load(std::string(HOSPITAL_CONTENT_DIR) + "/fonts", &error)) << error;

  std::set<std::string> texts(std::begin(kCodeTexts), std::end(kCodeTexts));
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(HOSPITAL_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    CollectTexts(nlohmann::json::parse(in, nullptr, false), texts);
    ++files;
  }
  ASSERT_GT(files, 10u);
  ASSERT_GT(texts.size(), 20u) << "the content's labels were not found";

  for (const std::string& text : texts)
    for (uint32_t cp : CodePoints(text)) {
      if (cp == '\n') continue;
      for (auto face : {engine::FontLibrary::Regular, engine::FontLibrary::Bold})
        EXPECT_NE(fonts.font(face).GlyphIndex(cp), 0)
            << "U+" << std::hex << cp << " of \"" << text << "\" has no glyph in face " << face;
    }
}

}  // namespace
