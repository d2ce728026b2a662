/*
 * Stacks children by measuring first and placing second: one pass adds up their heights, another
 * walks down from the top writing anchors, size and position. The inner height left over decides
 * where the stack starts or how much extra room each child gets. Both passes take sizes from
 * ChildSize, so the measured stack and the placed one agree.
 */
#include "engine/ui/VerticalLayoutGroup.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

ENGINE_REGISTER(VerticalLayoutGroup, "UI.VerticalLayoutGroup")

void RectOffset::Reflect(ReflectVisitor& v) {
  v.Field("left", left);
  v.Field("right", right);
  v.Field("top", top);
  v.Field("bottom", bottom);
}

namespace {
// Null for a child that takes no part: one switched off itself, or one without a RectTransform.
RectTransform* LaidOutChild(const SceneObject& object, std::size_t i) {
  SceneObject* child = object.child(i);
  return child->activeSelf() ? dynamic_cast<RectTransform*>(child->transform()) : nullptr;
}
}  // namespace

VerticalLayoutGroup::Slot VerticalLayoutGroup::ChildSize(const RectTransform& child, float innerWidth,
                                                         float sharedHeight) const {
  Rect own = child.rect();
  return {controlWidth_ && expandWidth_ ? innerWidth : own.width,
          controlHeight_ && expandHeight_ ? sharedHeight : own.height};
}

void VerticalLayoutGroup::LayoutNow() {
  SceneObject* object = sceneObject();
  auto* self = object ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
  if (!self) return;
  const std::size_t childCount = object->childCount();
  int count = 0;
  for (std::size_t i = 0; i < childCount; ++i)
    if (LaidOutChild(*object, i)) ++count;
  if (count == 0) return;

  Rect area = self->rect();
  float innerWidth = area.width - static_cast<float>(padding_.left + padding_.right);
  float innerHeight = area.height - static_cast<float>(padding_.top + padding_.bottom);
  float gaps = spacing_ * static_cast<float>(count - 1);
  // With inner height 100, three children and spacing 5, gaps is 10 and each share is 30; too
  // little room gives 0, not a negative height.
  float sharedHeight = std::max(0.0f, (innerHeight - gaps) / static_cast<float>(count));

  float stackHeight = gaps;
  for (std::size_t i = 0; i < childCount; ++i)
    if (RectTransform* c = LaidOutChild(*object, i)) stackHeight += ChildSize(*c, innerWidth, sharedHeight).height;
  // Negative when the stack is too tall; upper alignments then overflow at the bottom, lower ones
  // at the top.
  float spare = innerHeight - stackHeight;
  float vShare = VerticalShare(alignment_);
  float hShare = HorizontalShare(alignment_);
  bool shareSpare = expandHeight_ && !controlHeight_ && spare > 0;
  // Three children of height 20 with spacing 5 in 100 leave 30 spare, so 10 each; aligned to the
  // middle, the first starts at 5 and the second at 40.
  float extraPerChild = shareSpare ? spare / static_cast<float>(count) : 0.0f;
  // Distance from the top of the inner area to the top of the next child's room.
  float y = shareSpare ? 0.0f : spare * (1.0f - vShare);

  for (std::size_t k = 0; k < childCount; ++k) {
    std::size_t i = reverse_ ? childCount - 1 - k : k;
    RectTransform* c = LaidOutChild(*object, i);
    if (!c) continue;
    // Read before the anchors are rewritten, since the child's rect can depend on them.
    Slot size = ChildSize(*c, innerWidth, sharedHeight);
    float x = (innerWidth - size.width) * hShare;
    float top = y + extraPerChild * (1.0f - vShare);
    Vec2 pivot = c->pivot();
    c->SetAnchorMin({0, 1});
    c->SetAnchorMax({0, 1});
    c->SetSizeDelta({size.width, size.height});
    // Positions grow upwards from the top edge, hence the minus: top padding 10, top 5, height 20
    // and pivot 0.5 give -25.
    c->SetAnchoredPosition({static_cast<float>(padding_.left) + x + size.width * pivot.x,
                            -(static_cast<float>(padding_.top) + top + size.height * (1.0f - pivot.y))});
    y += size.height + extraPerChild + spacing_;
  }
}

void VerticalLayoutGroup::Awake() {
  if (SceneObject* object = sceneObject()) RectTransform::Ensure(*object)->SyncWithParents();
}

void VerticalLayoutGroup::Reflect(ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("padding", padding_);
  v.Field("spacing", spacing_);
  v.Field("childAlignment", alignment_);
  v.Field("childControlWidth", controlWidth_);
  v.Field("childControlHeight", controlHeight_);
  v.Field("childForceExpandWidth", expandWidth_);
  v.Field("childForceExpandHeight", expandHeight_);
  v.Field("reverseArrangement", reverse_);
}

}  // namespace engine
