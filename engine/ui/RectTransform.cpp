/*
 * Works out where a UI rect lies from its anchors, pivot and parent rect, and keeps the inherited
 * local position in step. Setters take over a position written by other code, change their field,
 * then place the rect again. Queries climb through the parent rects until one is driven by a root
 * canvas or has no rect above it. Field changes and position writes raise fieldsVersion_, by which
 * the layout walk tells whether a kept placement still holds. Matrices are multiplied along the
 * same climb, and hit tests solve for the point inside the resulting screen corners.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

ENGINE_REGISTER(RectTransform, "UI.RectTransform")

namespace {
Vec2 XY(Vec3 v) { return {v.x, v.y}; }
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Looks at all four corners because under rotation or mirroring any of them can be the extreme
// one.
Rect Bounds(const std::array<Vec3, 4>& corners) {
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec3& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// The order is lower-left, upper-left, upper-right, lower-right. FractionIn depends on it, taking
// corner 3 as the end of the width edge and corner 1 as the end of the height edge.
std::array<Vec3, 4> Corners(const Rect& r, const Mat4& m) {
  return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.yMax(), 0}),
          m.MultiplyPoint({r.xMax(), r.yMax(), 0}), m.MultiplyPoint({r.xMax(), r.y, 0})};
}
}  // namespace

RectTransform* RectTransform::Ensure(SceneObject& object) {
  if (auto* existing = dynamic_cast<RectTransform*>(object.transform())) return existing;
  auto owned = std::make_unique<RectTransform>();
  RectTransform* rt = owned.get();
  // The object must hold the new rect before ReferencePoint runs, since that finds the parent
  // through the object. `rt` was taken beforehand because the move empties `owned`.
  object.ReplaceTransform(std::move(owned));
  // The object stays where it was: its local position becomes the anchored position.
  Vec2 reference = rt->ReferencePoint();
  Vec2 here = XY(rt->localPosition());
  // With a local x of 30 and a reference of 50 this gives -20, so placing the rect later lands on
  // 30 again. The written values are set to match, or the next query would see a foreign move.
  rt->anchoredPosition_ = here - reference;
  rt->writtenPosition_ = here;
  rt->writtenReference_ = reference;
  rt->placed_ = true;
  ++rt->fieldsVersion_;
  return rt;
}

// ---- placement -------------------------------------------------------------------

const RectTransform* RectTransform::ParentRect() const {
  SceneObject* object = sceneObject();
  SceneObject* parent = object ? object->parent() : nullptr;
  // Null also when the parent has a plain transform, so a rect below one is laid out as if it had
  // no parent.
  return parent ? parent->transform()->AsRect() : nullptr;
}

Canvas* RectTransform::LookUpOwnCanvas() const { return ownCanvas_.LookUp(sceneObject()); }

Graphic* RectTransform::LookUpOwnGraphic() const { return ownGraphic_.LookUp(sceneObject()); }

Canvas* RectTransform::DrivingCanvas() const {
  Canvas* canvas = OwnCanvas();
  // A canvas nested under another does not drive its rect; that rect is placed by its anchors like
  // the others.
  return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

Vec2 RectTransform::ReferencePoint() const {
  const RectTransform* parent = DrivingCanvas() ? nullptr : ParentRect();
  if (!parent) return {};
  return ReferencePointIn(parent->rect());
}

Vec2 RectTransform::ReferencePointIn(const Rect& pr) const {
  // Between the anchors, the pivot picks the point the anchored position counts from.
  return {pr.x + pr.width * LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
          pr.y + pr.height * LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

void RectTransform::AdoptExternalPosition() const {
  // Before the first placement there is no written position to compare with, and the anchored
  // position wins.
  if (!placed_) return;
  Vec2 now = XY(localPosition());
  if (now == writtenPosition_) return;
  // Measured from the reference of the last placement, not today's. If the rect was placed at
  // reference 50 and other code moved it to 80, the anchored position becomes 30; should the
  // parent's growth then shift the reference to 70, the rect goes to 100.
  Keep(anchoredPosition_, now - writtenReference_);
  Keep(writtenPosition_, now);
}

void RectTransform::WritePosition(Vec2 xy) const {
  // Rects are always owned as mutable objects; queries keep the stored pose current.
  auto* self = const_cast<RectTransform*>(this);
  self->SetLocalPosition({xy.x, xy.y, localPosition().z});
  writtenPosition_ = xy;
  placed_ = true;
  ++fieldsVersion_;
  NoteLayoutChange();
}

void RectTransform::SyncPosition() const {
  if (Canvas* canvas = DrivingCanvas()) {
    canvas->DriveRect();
    return;
  }
  const RectTransform* parent = ParentRect();
  if (!parent) return SyncPositionIn(nullptr);
  // This climbs to the top on each call; walks down the tree pass the rect they already have to
  // SyncPositionIn instead.
  const Rect parentRect = parent->rect();
  SyncPositionIn(&parentRect);
}

void RectTransform::SyncPositionIn(const Rect* parentRect) const {
  if (Canvas* canvas = DrivingCanvas()) {
    canvas->DriveRect();
    return;
  }
  PlaceIn(parentRect);
}

const Rect& RectTransform::SyncAndPlaceIn(const Rect* parentRect, bool evenIfPlaced) const {
  Placement& p = placement_;
  if (Canvas* canvas = DrivingCanvas()) {
    // Driving again would write the same values: the screen has not changed in between.
    canvas->DriveRect();
    // Marked invalid so that KeptRect gives null and the canvas drives the rect again next time;
    // `rect` serves only as storage for the returned reference.
    p.valid = false;
    p.rect = UndrivenRectIn(nullptr);
    return p.rect;
  }
  if (!evenIfPlaced && PlacedOn(parentRect)) return p.rect;
  PlaceIn(parentRect);
  p.valid = true;
  p.hadParentRect = parentRect != nullptr;
  p.parentRect = parentRect ? *parentRect : Rect{};
  // Read after PlaceIn, which may raise the version itself; a value taken earlier would make this
  // placement look outdated at once.
  p.fieldsVersion = fieldsVersion_;
  p.rect = UndrivenRectIn(parentRect);
  return p.rect;
}

void RectTransform::PlaceIn(const Rect* parentRect) const {
  // Has to come before the target is computed, or a move made by other code would be overwritten
  // with the old anchored position.
  AdoptExternalPosition();
  Vec2 reference = parentRect ? ReferencePointIn(*parentRect) : Vec2{};
  Vec2 target = reference + anchoredPosition_;
  // An unplaced rect is written even if it already sits on the target, because the write is what
  // sets placed_ and the position later moves are compared with.
  if (!placed_ || XY(localPosition()) != target) WritePosition(target);
  // Stored even when nothing was written: reference and anchored position can change by opposite
  // amounts and leave the target where it was.
  Keep(writtenReference_, reference);
}

Vec2 RectTransform::anchoredPosition() const {
  AdoptExternalPosition();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  // Without this, an unnoticed move by other code would be taken over during SyncPosition and
  // replace the value set here.
  AdoptExternalPosition();
  Keep(anchoredPosition_, v);
  SyncPosition();
}

// Anchored position and size delta stay, so the rect itself changes. In a parent 200 wide, with
// pivot 0.5, lowering x from 0.5 to 0 widens it by 100 and moves its reference 50 to the left.
void RectTransform::SetAnchorMin(Vec2 v) {
  AdoptExternalPosition();
  Keep(anchorMin_, v);
  SyncPosition();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  AdoptExternalPosition();
  Keep(anchorMax_, v);
  SyncPosition();
}

// The new pivot point lands where the old one was, so the rect shifts: 100 wide with anchors
// together, going from 0.5 to 0 moves it 50 to the right.
void RectTransform::SetPivot(Vec2 v) {
  AdoptExternalPosition();
  Keep(pivot_, v);
  SyncPosition();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  AdoptExternalPosition();
  Keep(sizeDelta_, v);
  SyncPosition();
}

// An anchored x of 10, size delta 100 and pivot 0.5 give -40 here and 60 for offsetMax.
Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }

Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
  // Read before the size changes, since it depends on it. Going from -40..60 to a minimum of -20
  // gives size delta 80 and anchored x 20, which leaves the maximum at 60.
  Vec2 max = offsetMax();
  Keep(sizeDelta_, max - v);
  Keep(anchoredPosition_, v + Mul(sizeDelta_, pivot_));
  SyncPosition();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 min = offsetMin();
  Keep(sizeDelta_, v - min);
  Keep(anchoredPosition_, min + Mul(sizeDelta_, pivot_));
  SyncPosition();
}

// ---- geometry --------------------------------------------------------------------

Rect RectTransform::rect() const {
  if (DrivingCanvas()) return RectIn(nullptr);
  const RectTransform* parent = ParentRect();
  if (!parent) return RectIn(nullptr);
  const Rect parentRect = parent->rect();
  return RectIn(&parentRect);
}

Rect RectTransform::RectIn(const Rect* parentRect) const {
  if (Canvas* canvas = DrivingCanvas()) {
    // The canvas goes first so that the size and pivot read next are up to date.
    canvas->DriveRect();
    return UndrivenRectIn(nullptr);
  }
  return UndrivenRectIn(parentRect);
}

// Without a parent rect the anchors add nothing. With anchors 0 and 1, a size delta of -20 and a
// parent 300 wide, the width is 280 and, at pivot 0.5, x is -140.
Rect RectTransform::UndrivenRectIn(const Rect* parentRect) const {
  Vec2 size = sizeDelta_;
  if (parentRect) {
    const Rect& pr = *parentRect;
    size = size + Mul({pr.width, pr.height}, anchorMax_ - anchorMin_);
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Mat4 RectTransform::LocalMatrix() const {
  SyncPosition();
  return Mat4::TRS(localPosition(), localRotation(), localScale());
}

const RectTransform* RectTransform::TopRect() const {
  const RectTransform* rt = this;
  while (!rt->DrivingCanvas()) {
    const RectTransform* parent = rt->ParentRect();
    if (!parent) break;
    rt = parent;
  }
  return rt;
}

Mat4 RectTransform::LocalToScreenMatrix() const {
  const RectTransform* parent = DrivingCanvas() ? nullptr : ParentRect();
  return parent ? parent->LocalToScreenMatrix() * LocalMatrix() : LocalMatrix();
}

// The top rect contributes identity, so its own position and scale are left out and the result is
// in its local units, where LocalToScreenMatrix includes them.
Mat4 RectTransform::LocalToTopMatrix() const {
  const RectTransform* parent = DrivingCanvas() ? nullptr : ParentRect();
  return parent ? parent->LocalToTopMatrix() * LocalMatrix() : Mat4::Identity();
}

Mat4 RectTransform::LocalToCanvasMatrix() const {
  Rect top = TopRect()->rect();
  // Moves the origin from the top rect's pivot to its lower-left corner: 1080 wide with pivot 0.5
  // it has x -540, so 540 is added.
  return Mat4::TRS({-top.x, -top.y, 0}, Quat::Identity(), Vec3::One()) * LocalToTopMatrix();
}

Rect RectTransform::canvasRect() const { return Bounds(Corners(rect(), LocalToCanvasMatrix())); }

Rect RectTransform::screenRect() const { return Bounds(GetScreenCorners()); }

std::array<Vec3, 4> RectTransform::GetScreenCorners() const { return Corners(rect(), LocalToScreenMatrix()); }

void RectTransform::SyncWithParents() const {
  // Each rect's local position depends only on its parent's size, so any order works.
  for (const RectTransform* rt = this; rt; rt = rt->ParentRect()) rt->SyncPosition();
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  // TransformPoint is called only once the stored positions up the chain are current.
  SyncWithParents();
  Rect r = rect();
  return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.yMax(), 0}), TransformPoint({r.xMax(), r.yMax(), 0}),
          TransformPoint({r.xMax(), r.y, 0})};
}

bool RectTransform::ScreenPointToFraction(Vec2 p, Vec2* fraction) const {
  return FractionIn(GetScreenCorners(), p, fraction);
}

bool RectTransform::FractionIn(const std::array<Vec3, 4>& c, Vec2 p, Vec2* fraction) {
  // The screen looks straight down z, so the rect shows as a parallelogram: solve
  // p = c0 + u * (c3 - c0) + v * (c1 - c0) for (u, v).
  Vec2 origin = XY(c[0]);
  Vec2 ex = XY(c[3]) - origin;
  Vec2 ey = XY(c[1]) - origin;
  float det = ex.x * ey.y - ex.y * ey.x;
  // The determinant is the signed area spanned by the two edges, close to zero for a rect that is
  // flat or seen edge-on. NaN passes the first comparison, hence the second test.
  if (std::fabs(det) < 1e-9f || !std::isfinite(det)) return false;
  Vec2 d = p - origin;
  // With edges (100, 0) and (0, 50) and an offset of (25, 25) the determinant is 5000, u is 0.25
  // and v is 0.5.
  fraction->x = (d.x * ey.y - d.y * ey.x) / det;
  fraction->y = (ex.x * d.y - ex.y * d.x) / det;
  return true;
}

// Fractions carry over to local space unchanged: 0.25 across a rect 100 wide with x -50 is -25. On
// false `local` is left as it was.
bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2* local) const {
  Vec2 f;
  if (!ScreenPointToFraction(screenPoint, &f)) return false;
  Rect r = rect();
  *local = {r.x + f.x * r.width, r.y + f.y * r.height};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 f;
  if (!ScreenPointToFraction(screenPoint, &f)) return false;
  // Testing fractions instead of screen bounds keeps the answer exact for rotated rects.
  return f.x >= 0 && f.x < 1 && f.y >= 0 && f.y < 1;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint, const Mat4& localToScreen) const {
  Vec2 f;
  if (!FractionIn(Corners(rect(), localToScreen), screenPoint, &f)) return false;
  return f.x >= 0 && f.x < 1 && f.y >= 0 && f.y < 1;
}

void RectTransform::Reflect(ReflectVisitor& v) {
  // Dumps and clones read the anchored position; a move made by other code since
  // the last query must be in it.
  AdoptExternalPosition();
  // A visitor may write the fields.
  ++fieldsVersion_;
  NoteLayoutChangeNow();
  Super::Reflect(v);
  v.Field("anchorMin", anchorMin_);
  v.Field("anchorMax", anchorMax_);
  v.Field("anchoredPosition", anchoredPosition_);
  v.Field("sizeDelta", sizeDelta_);
  // The placed and written state is not reflected, so a new rect filled from stored fields still
  // counts as unplaced and its anchored position decides.
  v.Field("pivot", pivot_);
}

}  // namespace engine
