#include "engine/core/Routine.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace engine {

namespace {
// Waits a little shorter than asked so that an accumulated fixed step (0.1 + 0.2 ...)
// does not slip a whole frame past the intended moment.
constexpr double kWaitTolerance = 1e-6;

World& CurrentWorld() { return *World::Current(); }
// Every wait lasts at least until the next frame, so the frame of suspension is kept.
RoutineWait& WaitOf(Routine::Handle h) {
  RoutineWait& w = h.promise().wait;
  w.frame = CurrentWorld().clock().frameCount;
  return w;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("Routine", "routine ended by an exception: {}", e.what());
  } catch (...) {
    Log::Error("Routine", "routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  auto& w = WaitOf(h);
  w.kind = RoutineWait::Kind::Seconds;
  w.resumeAt = CurrentWorld().clock().time + static_cast<double>(seconds) - kWaitTolerance;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  auto& w = WaitOf(h);
  w.kind = RoutineWait::Kind::RealSeconds;
  w.resumeAt = CurrentWorld().clock().unscaledTime + static_cast<double>(seconds) - kWaitTolerance;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& w = WaitOf(h);
  w.kind = RoutineWait::Kind::Frames;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  auto& w = WaitOf(h);
  w.kind = RoutineWait::Kind::Until;
  w.until = std::move(predicate);
}

void WaitWhile::await_suspend(Routine::Handle h) {
  auto& w = WaitOf(h);
  w.kind = RoutineWait::Kind::Until;
  w.until = [p = std::move(predicate)] { return !p(); };
}

bool RoutineAwaiter::await_ready() const { return !CurrentWorld().routines().IsRunning(other); }

void RoutineAwaiter::await_suspend(Routine::Handle h) const {
  auto& w = WaitOf(h);
  w.kind = RoutineWait::Kind::Routine;
  w.other = other;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : slots_)
    if (e.id != 0 && e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint32_t id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    timerOrder_.push_back(kNoTimer);
  }
  Entry& e = slots_[slot];
  e = Entry{};
  e.id = id;
  e.order = nextOrder_++;
  e.owner = owner;
  e.handle = h;
  slotOfId_[id] = slot;
  ++running_;
  LinkOwner(slot);
  Resume(slot);
  return {id};
}

void RoutineScheduler::LinkOwner(uint32_t slot) {
  Entry& e = slots_[slot];
  if (!e.owner) return;
  e.ownerPrev = kNone;
  e.ownerNext = e.owner->routineHead_;
  if (e.ownerNext != kNone) slots_[e.ownerNext].ownerPrev = slot;
  e.owner->routineHead_ = slot;
}

void RoutineScheduler::UnlinkOwner(uint32_t slot) {
  Entry& e = slots_[slot];
  if (!e.owner) return;
  if (e.ownerPrev != kNone)
    slots_[e.ownerPrev].ownerNext = e.ownerNext;
  else
    e.owner->routineHead_ = e.ownerNext;
  if (e.ownerNext != kNone) slots_[e.ownerNext].ownerPrev = e.ownerPrev;
  e.ownerPrev = e.ownerNext = kNone;
  // Ended routines no longer point at their owner, which may be freed before they are.
  e.owner = nullptr;
}

void RoutineScheduler::AddPolled(uint32_t slot) {
  Entry& e = slots_[slot];
  e.place = Place::Polled;
  e.polledIndex = static_cast<uint32_t>(polled_.size());
  polled_.push_back(slot);
}

void RoutineScheduler::RemovePolled(uint32_t slot) {
  Entry& e = slots_[slot];
  const uint32_t last = polled_.back();
  polled_[e.polledIndex] = last;
  slots_[last].polledIndex = e.polledIndex;
  polled_.pop_back();
  e.polledIndex = kNone;
  e.place = Place::None;
}

void RoutineScheduler::Place(uint32_t slot) {
  Entry& e = slots_[slot];
  const RoutineWait& w = e.handle.promise().wait;
  if (w.kind == RoutineWait::Kind::Seconds) {
    if (e.place == Place::Polled) RemovePolled(slot);
    e.place = Place::Timer;
    timerOrder_[slot] = e.order;
    timers_.push_back({w.resumeAt, e.order, w.frame, slot});
    std::push_heap(timers_.begin(), timers_.end(), LaterTimer);
  } else if (e.place != Place::Polled) {
    // A routine waiting frame after frame stays where it is.
    e.place = Place::None;
    AddPolled(slot);
  }
}

void RoutineScheduler::End(uint32_t slot) {
  Entry& e = slots_[slot];
  if (e.ended) return;
  e.ended = true;
  --running_;
  UnlinkOwner(slot);
  if (e.place == Place::Polled) RemovePolled(slot);
  // A timer item left in the queue no longer matches and is dropped when it comes up.
  e.place = Place::None;
  timerOrder_[slot] = kNoTimer;
  ended_.push_back(slot);
}

void RoutineScheduler::Resume(uint32_t slot) {
  Routine::Handle h = slots_[slot].handle;
  slots_[slot].executing = true;
  h.promise().wait.kind = RoutineWait::Kind::None;
  h.resume();
  // The routine may have started others, so the slots may have moved.
  Entry& e = slots_[slot];
  e.executing = false;
  if (h.done()) {
    End(slot);
  } else if (!e.ended) {
    Place(slot);
  }
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle h) const {
  if (h.IsNull()) return nullptr;
  auto it = slotOfId_.find(h.id);
  return it == slotOfId_.end() ? nullptr : &slots_[it->second];
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.IsNull()) return;
  auto it = slotOfId_.find(handle.id);
  if (it != slotOfId_.end()) End(it->second);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  if (!owner) return;
  while (owner->routineHead_ != kNone) End(owner->routineHead_);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Entry* e = Find(handle);
  return e && !e->ended;
}

bool RoutineScheduler::IsReady(const Entry& e, double time, double realTime, uint64_t frame) const {
  const RoutineWait& w = e.handle.promise().wait;
  if (w.kind == RoutineWait::Kind::None) return true;
  if (frame <= w.frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::Seconds: return time >= w.resumeAt;
    case RoutineWait::Kind::RealSeconds: return realTime >= w.resumeAt;
    case RoutineWait::Kind::Frames: return true;
    case RoutineWait::Kind::Until: return !w.until || w.until();
    case RoutineWait::Kind::Routine: return !IsRunning(w.other);
  }
  return true;
}

void RoutineScheduler::ResumeReady(double time, double realTime, uint64_t frame) {
  // The candidates are fixed first: routines started during this pass wait for the next frame.
  due_.clear();
  while (!timers_.empty() && timers_.front().at <= time) {
    std::pop_heap(timers_.begin(), timers_.end(), LaterTimer);
    const Timer t = timers_.back();
    timers_.pop_back();
    if (timerOrder_[t.slot] != t.order) continue;  // stopped since
    // A wait begun this frame lasts at least until the next one.
    if (frame <= t.frame) {
      notYet_.push_back(t);
      continue;
    }
    due_.push_back({t.order, t.slot});
  }
  for (const Timer& t : notYet_) {
    timers_.push_back(t);
    std::push_heap(timers_.begin(), timers_.end(), LaterTimer);
  }
  notYet_.clear();
  for (uint32_t slot : polled_) due_.push_back({slots_[slot].order, slot});
  std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
  for (const Due& d : due_) {
    const Entry& e = slots_[d.slot];
    if (e.ended || e.executing) continue;
    // Due timers are ready; the others are asked in their turn, after the routines
    // started before them have run.
    if (e.place == Place::Polled && !IsReady(e, time, realTime, frame)) continue;
    if (e.place == Place::Timer) {
      slots_[d.slot].place = Place::None;
      timerOrder_[d.slot] = kNoTimer;
    }
    Resume(d.slot);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (ended_.empty()) return;
  // Frames go in start order; one freed now may end others, which wait for the next sweep.
  sweeping_.swap(ended_);
  std::sort(sweeping_.begin(), sweeping_.end(),
            [this](uint32_t a, uint32_t b) { return slots_[a].order < slots_[b].order; });
  for (uint32_t slot : sweeping_) {
    Entry& e = slots_[slot];
    if (e.executing) {
      ended_.push_back(slot);
      continue;
    }
    Routine::Handle h = e.handle;
    slotOfId_.erase(e.id);
    e = Entry{};
    freeSlots_.push_back(slot);
    h.destroy();
  }
  sweeping_.clear();
}

}  // namespace engine
