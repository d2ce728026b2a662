#include "engine/core/Routine.hpp"

#include <exception>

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
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint32_t id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  entries_.push_back({id, owner, h});
  Resume(entries_.size() - 1);
  return {id};
}

void RoutineScheduler::Resume(std::size_t index) {
  Routine::Handle h = entries_[index].handle;
  entries_[index].executing = true;
  h.promise().wait.kind = RoutineWait::Kind::None;
  h.resume();
  // The routine may have started others, so the vector may have moved.
  Entry& e = entries_[index];
  e.executing = false;
  if (h.done()) {
    e.ended = true;
    needsSweep_ = true;
  }
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineHandle h) {
  for (auto& e : entries_)
    if (e.id == h.id) return &e;
  return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineHandle h) const {
  for (const auto& e : entries_)
    if (e.id == h.id) return &e;
  return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.IsNull()) return;
  if (Entry* e = FindEntry(handle)) {
    e->ended = true;
    needsSweep_ = true;
  }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (auto& e : entries_)
    if (e.owner == owner && !e.ended) {
      e.ended = true;
      needsSweep_ = true;
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Entry* e = FindEntry(handle);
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
  // Routines started during this pass wait for the next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].ended || entries_[i].executing) continue;
    if (IsReady(entries_[i], time, realTime, frame)) Resume(i);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (!needsSweep_) return;
  needsSweep_ = false;
  std::size_t out = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.ended && !e.executing) {
      e.handle.destroy();
      continue;
    }
    if (e.ended) needsSweep_ = true;
    if (out != i) entries_[out] = e;
    ++out;
  }
  entries_.resize(out);
}

std::size_t RoutineScheduler::Count() const {
  std::size_t n = 0;
  for (const auto& e : entries_) n += !e.ended;
  return n;
}

}  // namespace engine
