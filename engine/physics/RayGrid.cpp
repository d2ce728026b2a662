/*
 * Keeps the grid up to date as entries are placed, moved and removed. A placement turns the bound
 * into a range of cells, then finds or makes each cell's list through the hash table and edits the
 * id in it. The placement kept per id records where its listings are, so a later move or removal
 * can undo exactly those. Cell lists and table slots are kept once made, which keeps the probing
 * simple and spares allocations.
 */
#include "engine/physics/RayGrid.hpp"

namespace engine {
namespace {
// Cell coordinates stay within 21 bits each, so a cell packs into one key.
constexpr int64_t kCoordLimit = (int64_t{1} << 20) - 1;
// A bound reaching into more cells than this waits on the open list instead.
constexpr int64_t kMostCells = 64;
}  // namespace

// Adding kShift moves cell 0 to start at 0 in the shifted frame. With a centre of 0 and a reach of
// 0.5 this gives 0.25 to 0.75, all in cell 0.
void RayGrid::Span(double centre, double widened, double* from, double* to) {
  *from = (centre + kShift - widened) * (1.0 / kCellSize);
  *to = (centre + kShift + widened) * (1.0 / kCellSize);
}

bool RayGrid::CellsOf(const SphereShape& bound, Cells* cells) {
  const double c[3] = {bound.center.x, bound.center.y, bound.center.z};
  const double r = bound.radius;
  if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2]) || !std::isfinite(r) || r < 0)
    return false;
  const double widened = Widened(c, r);
  int64_t count = 1;
  for (int a = 0; a < 3; ++a) {
    double from, to;
    Span(c[a], widened, &from, &to);
    // Checked before the casts below, so they stay in range and Key has room for each coordinate.
    // The product of the three spans also stays below 2^63.
    if (!(from >= -kCoordLimit && to < kCoordLimit)) return false;
    const double lo = Floor(from), hi = Floor(to);
    cells->lo[a] = static_cast<int32_t>(lo);
    cells->hi[a] = static_cast<int32_t>(hi);
    count *= cells->hi[a] - cells->lo[a] + 1;
  }
  return count <= kMostCells;
}

bool RayGrid::ReachesSameCells(const SphereShape& bound, const Cells& cells) {
  const double c[3] = {bound.center.x, bound.center.y, bound.center.z};
  const double r = bound.radius;
  // Not finite or negative: the comparisons below or this one fail.
  if (!(r >= 0)) return false;
  const double widened = Widened(c, r);
  for (int a = 0; a < 3; ++a) {
    // floor(x) is the whole number n exactly when n <= x < n + 1.
    double from, to;
    Span(c[a], widened, &from, &to);
    const double lo = cells.lo[a], hi = cells.hi[a];
    if (!(from >= lo && from < lo + 1 && to >= hi && to < hi + 1)) return false;
  }
  return true;
}

uint64_t RayGrid::Key(int32_t x, int32_t y, int32_t z) {
  // The offset of 2^20 makes negative coordinates non-negative: cell 0 becomes 1048576, and each
  // axis fills its own 21 bits.
  auto bits = [](int32_t v) { return static_cast<uint64_t>(v + kCoordLimit + 1); };
  return bits(x) | bits(y) << 21 | bits(z) << 42;
}

const std::vector<uint32_t>* RayGrid::CellAt(int32_t x, int32_t y, int32_t z) const {
  if (table_.empty()) return nullptr;
  const uint64_t key = Key(x, y, z);
  const std::size_t mask = table_.size() - 1;
  // Linear probing ends at the first empty slot. One always exists because the table is at most
  // half full, and no slot is emptied singly, so a gap proves the key absent.
  for (std::size_t i = (key * 0x9E3779B97F4A7C15ull) >> 40 & mask;; i = (i + 1) & mask) {
    const Slot& slot = table_[i];
    if (slot.cell == kEmpty) return nullptr;
    if (slot.key == key) return &cells_[slot.cell];
  }
}

// The pointer goes into cells_, which may reallocate when another cell is made, so callers use it
// at once and don't keep it.
std::vector<uint32_t>* RayGrid::CellAt(int32_t x, int32_t y, int32_t z, bool create) {
  if (auto* found = static_cast<const RayGrid*>(this)->CellAt(x, y, z)) return const_cast<std::vector<uint32_t>*>(found);
  if (!create) return nullptr;
  // Grown before the slot is chosen, since growing changes the mask. A table of 64 takes 32 cells,
  // and the 33rd doubles it; an empty table grows to 64 here.
  if ((used_ + 1) * 2 > table_.size()) Grow();
  const uint64_t key = Key(x, y, z);
  const std::size_t mask = table_.size() - 1;
  std::size_t i = (key * 0x9E3779B97F4A7C15ull) >> 40 & mask;
  while (table_[i].cell != kEmpty) i = (i + 1) & mask;
  table_[i] = {key, static_cast<uint32_t>(cells_.size())};
  ++used_;
  cells_.emplace_back();
  return &cells_.back();
}

// Rehashes each used slot under the new mask. Slots hold indices into cells_, so the lists
// themselves stay where they are.
void RayGrid::Grow() {
  std::vector<Slot> old = std::move(table_);
  table_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  const std::size_t mask = table_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.cell == kEmpty) continue;
    std::size_t i = (slot.key * 0x9E3779B97F4A7C15ull) >> 40 & mask;
    while (table_[i].cell != kEmpty) i = (i + 1) & mask;
    table_[i] = slot;
  }
}

void RayGrid::Place(uint32_t id, const SphereShape& bound) {
  if (id >= places_.size()) {
    places_.resize(id + 1);
    // Grows with places_ so that a walk can index it by any placed id. Zero means not handed out
    // yet, as walk numbers skip 0.
    seen_.resize(id + 1, 0u);
  }
  Placement& place = places_[id];
  if (place.where == Where::kInCells && ReachesSameCells(bound, place.cells)) return;
  Cells cells;
  const bool fits = CellsOf(bound, &cells);
  if (!fits && place.where == Where::kOpen) return;
  if (fits && place.where == Where::kInCells) {
    // Moved to other cells: it leaves only the cells it no longer reaches and joins
    // only those it newly reaches (the order within a cell's list does not matter).
    const Cells old = place.cells;
    for (int32_t x = old.lo[0]; x <= old.hi[0]; ++x)
      for (int32_t y = old.lo[1]; y <= old.hi[1]; ++y)
        for (int32_t z = old.lo[2]; z <= old.hi[2]; ++z)
          if (!Covers(cells, x, y, z))
            if (std::vector<uint32_t>* ids = CellAt(x, y, z, false)) Drop(*ids, id);
    place.cells = cells;
    AddToCells(id, cells, &old);
    return;
  }
  // Reached for a first placement or a change between cells and the open list. The old listings
  // must go while place still says where they are.
  Unplace(id);
  if (!fits) {
    open_.push_back(id);
    place.where = Where::kOpen;
    return;
  }
  place.cells = cells;
  place.where = Where::kInCells;
  AddToCells(id, cells, nullptr);
}

void RayGrid::AddToCells(uint32_t id, const Cells& cells, const Cells* already) {
  for (int32_t x = cells.lo[0]; x <= cells.hi[0]; ++x)
    for (int32_t y = cells.lo[1]; y <= cells.hi[1]; ++y)
      for (int32_t z = cells.lo[2]; z <= cells.hi[2]; ++z)
        if (!already || !Covers(*already, x, y, z)) CellAt(x, y, z, true)->push_back(id);
  // The box only widens here; removals don't shrink it. It must cover each listed cell, because
  // walks stop at its edge.
  for (int a = 0; a < 3; ++a) {
    boxLo_[a] = anyCells_ ? std::min(boxLo_[a], cells.lo[a]) : cells.lo[a];
    boxHi_[a] = anyCells_ ? std::max(boxHi_[a], cells.hi[a]) : cells.hi[a];
  }
  anyCells_ = true;
}

void RayGrid::Remove(uint32_t id) {
  if (id < places_.size()) Unplace(id);
}

// Fills the gap with the last id, so removal moves one element but changes the order. An id that
// is not listed is ignored.
void RayGrid::Drop(std::vector<uint32_t>& ids, uint32_t id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it == ids.end()) return;
  *it = ids.back();
  ids.pop_back();
}

void RayGrid::Unplace(uint32_t id) {
  Placement& place = places_[id];
  if (place.where == Where::kOpen) Drop(open_, id);
  if (place.where == Where::kInCells) {
    const Cells& cells = place.cells;
    for (int32_t x = cells.lo[0]; x <= cells.hi[0]; ++x)
      for (int32_t y = cells.lo[1]; y <= cells.hi[1]; ++y)
        for (int32_t z = cells.lo[2]; z <= cells.hi[2]; ++z)
          if (std::vector<uint32_t>* ids = CellAt(x, y, z, false)) Drop(*ids, id);
  }
  place.where = Where::kNowhere;
}

void RayGrid::Clear() {
  // The cells stay (empty), so placing again does not allocate.
  for (std::vector<uint32_t>& ids : cells_) ids.clear();
  // Forgetting the places matters as much as emptying the lists: an entry still marked kInCells
  // could return early from Place and stay unlisted.
  for (Placement& place : places_) place.where = Where::kNowhere;
  open_.clear();
  anyCells_ = false;
}

}  // namespace engine
