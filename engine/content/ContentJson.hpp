#pragma once
// Reads the JSON of content files (scenes, templates, assets). Every failure of the
// parser, a number out of range included, becomes an error naming the file, the
// line and where in the document it happened; documents may nest at most
// MAX_NESTING levels, so no later walk over the tree can exhaust the stack.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class ContentJson {
 public:
  // Far above any real content: a scene's object tree takes two levels per object.
  static constexpr int MAX_NESTING = 512;

  // False with `error` set ("<file> is not valid JSON (line L, at objects[0].name: ...)").
  static bool Parse(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error);
  static bool ReadFile(const std::string& file, nlohmann::json& out, std::string& error);
};

}  // namespace engine
