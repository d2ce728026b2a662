#pragma once
// The fonts the UI draws with: a regular and a bold face, read from a folder
// (content/fonts/: Quicksand, a rounded face, Medium and Bold, from Debian's
// fonts-quicksand). Without a bold file
// bold text uses the regular face.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/draw/Font.hpp"

namespace engine {

class FontLibrary {
 public:
  static constexpr const char* kRegularFile = "Quicksand-Medium.ttf";
  static constexpr const char* kBoldFile = "Quicksand-Bold.ttf";
  enum Face : uint32_t { Regular = 0, Bold = 1 };

  // Reads the faces from `dir`; false with `error` set when the regular face is missing.
  bool Load(const std::string& dir, std::string* error);
  bool loaded() const { return regular_ != nullptr; }
  // The face to draw with; Load must have succeeded.
  const Font& font(Face face) const { return face == Bold && bold_ ? *bold_ : *regular_; }
  // The id the glyph atlas tells faces apart by (bold without its own file is regular).
  uint32_t faceId(Face face) const { return face == Bold && bold_ ? Bold : Regular; }

 private:
  std::unique_ptr<Font> regular_;
  std::unique_ptr<Font> bold_;
};

}  // namespace engine
