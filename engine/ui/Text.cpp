/*
 * Ties the label's fields to their reflected names and exposes SetText as a method callable by
 * name.
 */
#include "engine/ui/Text.hpp"

namespace engine {

ENGINE_REGISTER(Text, "UI.Text")

void Text::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("text", text_);
  v.Field("fontSize", fontSize_);
  v.Field("alignment", alignment_);
  v.Field("richText", richText_);
  v.Field("bold", bold_);
  v.Method("SetText", &Text::SetText);
}

}  // namespace engine
