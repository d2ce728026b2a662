#pragma once
// Stacks the active children of its object top to bottom inside its rect, with
// padding and spacing, and aligns them by `childAlignment`. It sets each child's
// anchors to its own upper-left corner, its size and its anchored position.
//
// Children have no preferred sizes here: a child keeps its own width and height
// unless the group both controls and force-expands that axis, in which case the
// child gets the full inner width, or an equal share of the inner height. When
// the height is force-expanded but not controlled, the spare height is shared out
// as equal extra room per child, and each child sits in its room by the vertical
// part of the alignment; otherwise the whole stack is aligned as one block.
//
// It lays out in LateUpdate every frame, or at once through LayoutNow.
#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace engine {

class RectTransform;

struct RectOffset {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  void Reflect(ReflectVisitor& v);
};

class VerticalLayoutGroup : public Behaviour {
  ENGINE_OBJECT(VerticalLayoutGroup, Behaviour)
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset p) { padding_ = p; }
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  TextAnchor childAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor a) { alignment_ = a; }
  void SetChildControl(bool width, bool height) {
    controlWidth_ = width;
    controlHeight_ = height;
  }
  void SetChildForceExpand(bool width, bool height) {
    expandWidth_ = width;
    expandHeight_ = height;
  }
  void SetReverseArrangement(bool on) { reverse_ = on; }

  void LayoutNow();

  void Awake() override;
  void LateUpdate() override { LayoutNow(); }
  void Reflect(ReflectVisitor& v) override;

 private:
  struct Slot {
    float width, height;
  };
  Slot ChildSize(const RectTransform& child, float innerWidth, float sharedHeight) const;

  RectOffset padding_;
  float spacing_ = 0;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool controlWidth_ = false;
  bool controlHeight_ = false;
  bool expandWidth_ = true;
  bool expandHeight_ = true;
  bool reverse_ = false;
};

}  // namespace engine
