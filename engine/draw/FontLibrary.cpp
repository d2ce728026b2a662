#include "engine/draw/FontLibrary.hpp"

#include <filesystem>

namespace engine {

bool FontLibrary::Load(const std::string& dir, std::string* error) {
  const std::filesystem::path folder(dir);
  regular_ = Font::Load((folder / kRegularFile).string(), error);
  if (!regular_) return false;
  // Bold is optional: bold text falls back to the regular face.
  bold_ = Font::Load((folder / kBoldFile).string(), nullptr);
  return true;
}

}  // namespace engine
