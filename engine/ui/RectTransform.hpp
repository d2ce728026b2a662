#pragma once
// The transform of a UI element: a rectangle placed relative to its parent's
// rectangle. Anchors (0..1 of the parent rect) say which part of the parent the
// element hangs on; the pivot (0..1 of its own rect) is the point that sits at
// `anchoredPosition` from the anchor reference point; `sizeDelta` is the size
// beyond the anchors' span. With anchors together the size is just sizeDelta.
//
// Units: a rect's own units are those of its canvas (the root canvas's reference
// units after scaling), and the root canvas maps them to screen pixels (origin
// bottom-left). Everything here is computed on demand, without a renderer.
//
// The anchored position is the truth for x and y; the inherited local position
// follows it whenever the rect is queried or changed. A local position written by
// other code (an animation, SetParent keeping the world pose) is taken over into
// the anchored position at the next query. The first time a rect is placed (after
// loading or cloning) the anchored position wins, so a serialized "position" only
// contributes z; a rect that carries or holds UI behaviours is placed when they
// wake, other rects at their first query or at the latest before drawing.
#include <array>

#include "engine/core/KeptComponent.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Canvas;
class Graphic;

class RectTransform : public Transform {
  ENGINE_OBJECT(RectTransform, Transform)
 public:
  RectTransform() = default;

  // The rect transform of `object`, replacing a plain transform if needed; the
  // object's current local position is kept where it is.
  static RectTransform* Ensure(SceneObject& object);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);

  // Lower-left and upper-right corners relative to the anchors' corners.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  // Each keeps the other corner where it is.
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // The rect in its own local space: x, y are its lower-left corner relative to the pivot.
  Rect rect() const;
  // Bounds in the root canvas's units, origin at the canvas's lower-left corner.
  Rect canvasRect() const;
  // Bounds in screen pixels, origin bottom-left.
  Rect screenRect() const;
  // Corners in world space and in screen pixels: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  std::array<Vec3, 4> GetScreenCorners() const;

  // Maps a screen pixel onto this rect's plane (looking straight into the screen);
  // false when the rect covers no area on screen (zero size or scale, edge-on).
  bool ScreenPointToLocal(Vec2 screenPoint, Vec2* local) const;
  // Lower and left edges are inside, upper and right edges are not, so two
  // neighbouring rects never both contain a point.
  bool ContainsScreenPoint(Vec2 screenPoint) const;

  // Local space to the root canvas's local space and to screen pixels.
  Mat4 LocalToCanvasMatrix() const;
  Mat4 LocalToScreenMatrix() const;
  // For a walk down the tree that keeps the parents' matrices: LocalToScreenMatrix is
  // the parent rect's times LocalMatrix when this holds, else LocalMatrix alone.
  bool ScreenMatrixFromParent() const { return !DrivingCanvas() && ParentRect(); }
  // The local position brought up to date (SyncPosition), then local space to the
  // parent's.
  Mat4 LocalMatrix() const;
  // ContainsScreenPoint with LocalToScreenMatrix already at hand.
  bool ContainsScreenPoint(Vec2 screenPoint, const Mat4& localToScreen) const;

  // Brings the local position up to date with the anchored position and the parent rect.
  void SyncPosition() const;
  // The same for this rect and every rect above it. UI behaviours call it when they
  // wake (a clone wakes before Instantiate returns), so from then on a local position
  // written by other code is noticed and taken over.
  void SyncWithParents() const;

  void Reflect(ReflectVisitor& v) override;
  const RectTransform* AsRect() const override { return this; }

  // The object's first canvas and first graphic (GetComponent's answers), looked up
  // again only when its components change: walks over many rects ask for them.
  Canvas* OwnCanvas() const {
    const SceneObject* object = sceneObject();
    return ownCanvas_.Holds(object) ? ownCanvas_.kept() : LookUpOwnCanvas();
  }
  Graphic* OwnGraphic() const {
    const SceneObject* object = sceneObject();
    return ownGraphic_.Holds(object) ? ownGraphic_.kept() : LookUpOwnGraphic();
  }

  // SyncPosition and rect() for a walk down the tree that already knows the
  // parent's rect (null where the parent is no rect), so no rect is computed twice.
  void SyncPositionIn(const Rect* parentRect) const;
  Rect RectIn(const Rect* parentRect) const;
  // Both at once, as the layout walk asks for them: the driving canvas is looked up
  // and drives the rect once. A rect no canvas drives is placed only when something
  // placing reads has changed since it was last placed here: its own fields or the
  // parent rect handed in (both bit for bit), or its local position (moved by other
  // code), since placing it again on the same inputs would change nothing; `evenIfPlaced` places
  // it again all the same (the full walk the kept placements are checked against).
  // The rect handed back stays as it is until the next call.
  // True when SyncAndRectIn would hand back the kept placement without placing, and
  // no canvas on the object could make a walk below it differ.
  bool PlacedAsBefore(const Rect* parentRect) const { return !OwnCanvas() && PlacedOn(parentRect); }
  // The rect SyncAndRectIn handed back last, or null if it drove the rect or never ran.
  const Rect* KeptRect() const { return placement_.valid ? &placement_.rect : nullptr; }
  const Rect& SyncAndRectIn(const Rect* parentRect, bool evenIfPlaced = false) const {
    // Most rects carry no canvas, so none drives them; a kept placement is then the answer.
    if (!evenIfPlaced && !OwnCanvas() && PlacedOn(parentRect)) return placement_.rect;
    return SyncAndPlaceIn(parentRect, evenIfPlaced);
  }

 private:
  friend class Canvas;

  // The rect transform of the parent object, or null at a UI root.
  const RectTransform* ParentRect() const;
  // The canvas that drives this rect to the screen, or null.
  Canvas* DrivingCanvas() const;
  Canvas* LookUpOwnCanvas() const;
  Graphic* LookUpOwnGraphic() const;
  Vec2 ReferencePoint() const;
  Vec2 ReferencePointIn(const Rect& parentRect) const;
  // SyncPositionIn and RectIn for a rect that no canvas drives.
  void PlaceIn(const Rect* parentRect) const;
  Rect UndrivenRectIn(const Rect* parentRect) const;
  void AdoptExternalPosition() const;
  void WritePosition(Vec2 xy) const;
  const Rect& SyncAndPlaceIn(const Rect* parentRect, bool evenIfPlaced) const;
  // True when SyncAndRectIn placed this rect last on exactly these inputs and nothing
  // has moved it since: placing it again would change nothing. Placing leaves the
  // local position equal to what was written or taken over last; while it still is
  // (the same test as AdoptExternalPosition's, so a NaN is never equal), no other
  // code has moved it.
  bool PlacedOn(const Rect* parentRect) const {
    const Placement& p = placement_;
    if (!p.valid || p.fieldsVersion != fieldsVersion_) return false;
    const Vec3 here = localPosition();
    if (!(here.x == writtenPosition_.x && here.y == writtenPosition_.y)) return false;
    if (!parentRect) return !p.hadParentRect;
    const Rect& a = p.parentRect;
    const Rect& b = *parentRect;
    return p.hadParentRect && ((FloatBits(a.x) ^ FloatBits(b.x)) | (FloatBits(a.y) ^ FloatBits(b.y)) |
                               (FloatBits(a.width) ^ FloatBits(b.width)) | (FloatBits(a.height) ^ FloatBits(b.height))) == 0;
  }
  // Every change of a field below goes through here, so fieldsVersion_ tells a
  // rect whose fields are still the same, bit for bit, as when it was last placed
  // (and layout walks learn of it; see Transform).
  template <class V>
  void Keep(V& field, const V& value) const {
    if (SameBits(field, value)) return;
    field = value;
    ++fieldsVersion_;
    NoteLayoutChange();
  }
  Mat4 LocalToTopMatrix() const;
  // Where the rect's corners land on screen, as fractions (u, v) of its width and height.
  bool ScreenPointToFraction(Vec2 screenPoint, Vec2* fraction) const;
  static bool FractionIn(const std::array<Vec3, 4>& screenCorners, Vec2 screenPoint, Vec2* fraction);
  // The topmost rect above (or this one): a driven canvas or a rect without a rect parent.
  const RectTransform* TopRect() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  mutable Vec2 anchoredPosition_{};
  // What this rect last wrote into the local position, to notice writes by others.
  mutable bool placed_ = false;
  mutable Vec2 writtenPosition_{};
  mutable Vec2 writtenReference_{};
  mutable uint64_t fieldsVersion_ = 0;
  // What the last placement by SyncAndRectIn read and gave.
  struct Placement {
    bool valid = false;
    bool hadParentRect = false;
    uint64_t fieldsVersion = 0;
    Rect parentRect{};
    Rect rect{};
  };
  mutable Placement placement_;
  KeptComponent<Canvas> ownCanvas_;
  KeptComponent<Graphic> ownGraphic_;
};

}  // namespace engine
