#pragma once
// A text label. With rich text on, markup tags such as bold or colour spans in the
// text are styling, not characters (the renderer reads them).
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace engine {

class Text : public Graphic {
  ENGINE_OBJECT(Text, Graphic)
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  int32_t fontSize() const { return fontSize_; }
  void SetFontSize(int32_t size) { fontSize_ = size; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool on) { richText_ = on; }
  bool bold() const { return bold_; }
  void SetBold(bool on) { bold_ = on; }

  void Reflect(ReflectVisitor& v) override;

 private:
  std::string text_;
  int32_t fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  bool bold_ = false;
};

}  // namespace engine
