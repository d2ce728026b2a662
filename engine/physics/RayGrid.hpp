#pragma once
// Where the physics system's 3D colliders are, for ray queries: a uniform grid of
// cubes, kept in a hash table by cell, each cell listing the entries whose bounding
// sphere reaches into it. A ray walks the cells it crosses in order along it (a 3D
// DDA, in double precision), so a query looks at the few entries near the ray's start
// before those further out and can stop once the best hit lies before the next cell.
//
// Entries are numbered by the caller (the collider's place in the physics system's
// list). A bound that is not finite, or so large it would fill too many cells, goes
// on a list every walk visits first. Each bound is widened a little when placed so
// that rounding in the shape tests and in the walk never loses a hit: the walk may
// hand out more entries than the ray reaches, never fewer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/Shapes.hpp"

namespace engine {

class RayGrid {
 public:
  static constexpr float kCellSize = 2.0f;
  // The cells' edges sit at odd multiples of half a cell (cell n spans (2n - 1, 2n + 1)
  // on each axis), so a small bound centred at 0 on an axis (all that stands on a
  // floor at height 0) fills one row of cells there instead of two.
  static constexpr double kShift = 0.5 * kCellSize;

  // Puts `id` where `bound` reaches (moving it if it was placed before).
  void Place(uint32_t id, const SphereShape& bound);
  void Remove(uint32_t id);
  void Clear();

  // Calls visit(id) once for every entry the ray may reach before `limit`, the open
  // list first and then cell by cell along the ray; `limit` may shrink while walking
  // (the caller's best hit so far) and the walk stops at the first cell beyond it.
  // The origin must be finite and `dir` a unit vector.
  template <class Visit>
  void Walk(Vec3 origin, Vec3 dir, const float& limit, Visit&& visit) const;

 private:
  struct Cells {
    int32_t lo[3];
    int32_t hi[3];
  };
  enum class Where : uint8_t { kNowhere, kInCells, kOpen };
  struct Placement {
    Cells cells;
    Where where = Where::kNowhere;
  };
  struct Slot {
    uint64_t key = 0;
    uint32_t cell = kEmpty;
  };
  static constexpr uint32_t kEmpty = 0xffffffffu;

  static bool CellsOf(const SphereShape& bound, Cells* cells);
  // Whether CellsOf would give the bound exactly `cells`, by the same numbers compared
  // with the cells' edges instead of floored (most moves stay in their cells).
  static bool ReachesSameCells(const SphereShape& bound, const Cells& cells);
  // Where a bound centred at `centre` and reaching `widened` starts and ends on one
  // axis, in cells (floored, the cells it lies in): CellsOf and ReachesSameCells agree.
  static void Span(double centre, double widened, double* from, double* to);
  // How far a bound reaches past its radius when placed.
  static double Widened(const double c[3], double r) {
    // Wider than the rays' own widening of the bound, and by more far from the origin.
    return r * 1.002 + 2e-3 + (std::abs(c[0]) + std::abs(c[1]) + std::abs(c[2])) * 1e-5;
  }
  // floor for |x| well below 2^63 (a call to the library's floor costs more here).
  static double Floor(double x) {
    const auto t = static_cast<double>(static_cast<int64_t>(x));
    return t > x ? t - 1 : t;
  }
  static uint64_t Key(int32_t x, int32_t y, int32_t z);
  // The cell's list, made if `create`; null when there is none.
  std::vector<uint32_t>* CellAt(int32_t x, int32_t y, int32_t z, bool create);
  const std::vector<uint32_t>* CellAt(int32_t x, int32_t y, int32_t z) const;
  void Grow();
  static bool Covers(const Cells& cells, int32_t x, int32_t y, int32_t z) {
    return x >= cells.lo[0] && x <= cells.hi[0] && y >= cells.lo[1] && y <= cells.hi[1] && z >= cells.lo[2] &&
           z <= cells.hi[2];
  }
  // Lists `id` in each of `cells` but those `already` holds (none when null), and
  // widens the box of used cells.
  void AddToCells(uint32_t id, const Cells& cells, const Cells* already);
  static void Drop(std::vector<uint32_t>& ids, uint32_t id);
  void Unplace(uint32_t id);
  bool FirstVisit(uint32_t id) const;
  // Whether the (shifted) point lies in the box of used cells, edges included.
  bool InsideBox(const double o[3]) const {
    for (int a = 0; a < 3; ++a)
      if (!(o[a] >= boxLo_[a] * double(kCellSize) && o[a] <= (boxHi_[a] + 1.0) * kCellSize)) return false;
    return true;
  }

  std::vector<Placement> places_;
  std::vector<uint32_t> open_;
  std::vector<Slot> table_;  // open addressing, a power of two in size
  std::vector<std::vector<uint32_t>> cells_;
  std::size_t used_ = 0;
  // The cells any entry has reached since the last Clear; walks keep inside.
  bool anyCells_ = false;
  int32_t boxLo_[3] = {0, 0, 0};
  int32_t boxHi_[3] = {0, 0, 0};
  // Which walk last handed out each entry (an entry spans several cells).
  mutable std::vector<uint32_t> seen_;
  mutable uint32_t walk_ = 0;
};

template <class Visit>
void RayGrid::Walk(Vec3 origin, Vec3 dir, const float& limit, Visit&& visit) const {
  if (++walk_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0u);
    walk_ = 1;
  }
  for (std::size_t i = 0; i < open_.size(); ++i)
    if (FirstVisit(open_[i])) visit(open_[i]);
  if (!anyCells_) return;

  // The part of the ray inside the box of used cells, in the cells' own (shifted) frame.
  const double size = kCellSize;
  const double o[3] = {origin.x + kShift, origin.y + kShift, origin.z + kShift};
  const double d[3] = {dir.x, dir.y, dir.z};
  const double inverse[3] = {1.0 / d[0], 1.0 / d[1], 1.0 / d[2]};
  double t0 = 0;
  // An origin inside the box (most are) starts the walk where it is: the clip below
  // would give t0 = +0 there and go on.
  if (!InsideBox(o)) {
    double t1 = std::numeric_limits<double>::infinity();
    for (int a = 0; a < 3; ++a) {
      const double lo = boxLo_[a] * size, hi = (boxHi_[a] + 1.0) * size;
      if (d[a] == 0) {
        if (o[a] < lo || o[a] > hi) return;
        continue;
      }
      double ta = (lo - o[a]) * inverse[a], tb = (hi - o[a]) * inverse[a];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
    }
    if (t0 > t1) return;
  }

  int32_t cell[3];
  int32_t step[3];
  double next[3];  // where the ray crosses into the next cell along each axis
  double across[3];  // how far along the ray one cell is on each axis
  for (int a = 0; a < 3; ++a) {
    // Clamped first: the box's corners are whole cells, and the cast wants a small number.
    const double at = Floor(std::clamp((o[a] + d[a] * t0) * (1 / size), double(boxLo_[a]), double(boxHi_[a])));
    cell[a] = static_cast<int32_t>(at);
    constexpr double kNever = std::numeric_limits<double>::infinity();
    step[a] = d[a] > 0 ? 1 : d[a] < 0 ? -1 : 0;
    next[a] = step[a] == 0 ? kNever : ((cell[a] + (step[a] > 0 ? 1.0 : 0.0)) * size - o[a]) * inverse[a];
    across[a] = step[a] == 0 ? kNever : size * std::abs(inverse[a]);
  }
  double enter = t0;
  for (;;) {
    // A little past the best hit, for the rounding of where the hit point lies.
    const double best = limit;
    if (enter > best + 1e-3 + best * 1e-5) return;
    if (const std::vector<uint32_t>* ids = CellAt(cell[0], cell[1], cell[2]))
      for (std::size_t i = 0; i < ids->size(); ++i)
        if (FirstVisit((*ids)[i])) visit((*ids)[i]);
    const int a = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
    enter = next[a];
    cell[a] += step[a];
    if (cell[a] < boxLo_[a] || cell[a] > boxHi_[a]) return;
    next[a] += across[a];
  }
}

inline bool RayGrid::FirstVisit(uint32_t id) const {
  if (seen_[id] == walk_) return false;
  seen_[id] = walk_;
  return true;
}

}  // namespace engine
