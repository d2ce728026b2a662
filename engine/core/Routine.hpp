#pragma once
// Timed routines: member functions returning Routine that co_await
// WaitForSeconds{s} (scaled game time), NextFrame{}, WaitUntil{predicate} or
// another routine's handle. Started with Behaviour::StartRoutine, resumed by the
// world after the frame's updates, in the order they were started.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.hpp"

namespace engine {

class Behaviour;

struct RoutineHandle {
  uint32_t id = 0;
  constexpr bool operator==(const RoutineHandle&) const = default;
  constexpr bool IsNull() const { return id == 0; }
};

struct RoutineWait {
  enum class Kind { None, Seconds, RealSeconds, Frames, Until, Routine };
  Kind kind = Kind::None;
  double resumeAt = 0;   // Seconds / RealSeconds
  uint64_t frame = 0;    // Frames: resume once the frame count passes this
  std::function<bool()> until;
  RoutineHandle other;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Awaitables. Each records what the routine waits for in its promise.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || !predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// co_await on a handle waits until that routine has ended.
struct RoutineAwaiter {
  RoutineHandle other;
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(RoutineHandle h) { return {h}; }

// Runs the routines of one world. Routines waiting on game time sit in a timer
// queue ordered by their wake time, so a frame looks only at those due; the
// others (next frame, a predicate, another routine) are checked every frame. The
// routines of each pass still resume in the order they were started.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineHandle handle);
  // Ends every routine of `owner`; costs only as many steps as it has routines.
  void StopAll(const Behaviour* owner);
  bool IsRunning(RoutineHandle handle) const;

  // Resumes every routine whose wait is over, in start order.
  void ResumeReady(double time, double realTime, uint64_t frame);
  // Frees the frames of ended routines that are not executing.
  void Sweep();
  std::size_t Count() const { return running_; }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  enum class Place : uint8_t { None, Polled, Timer };
  struct Entry {
    uint32_t id = 0;  // 0: a free slot
    uint64_t order = 0;  // start order
    Behaviour* owner = nullptr;
    Routine::Handle handle;
    bool ended = false;
    bool executing = false;
    Place place = Place::None;
    uint32_t polledIndex = kNone;
    // The owner's running routines, linked through their slots.
    uint32_t ownerPrev = kNone;
    uint32_t ownerNext = kNone;
  };
  // A routine has at most one timer item; an item left behind by a routine that has
  // ended stays in the queue until it comes up and is dropped then. The item carries
  // what the pass needs to decide, so only the routines that do resume are looked at.
  struct Timer {
    double at;
    // The routine's start order: unique over the scheduler's life, so an item left
    // behind never matches a later routine in the same slot (see timerOrder_).
    uint64_t order;
    uint64_t frame;  // the frame its wait began in
    uint32_t slot;
  };
  // Earliest wake time first; equal times in start order.
  static bool LaterTimer(const Timer& a, const Timer& b) {
    return a.at != b.at ? a.at > b.at : a.order > b.order;
  }

  bool IsReady(const Entry& e, double time, double realTime, uint64_t frame) const;
  void Resume(uint32_t slot);
  // Files a suspended routine under what it waits for.
  void Place(uint32_t slot);
  void AddPolled(uint32_t slot);
  void RemovePolled(uint32_t slot);
  void End(uint32_t slot);
  void LinkOwner(uint32_t slot);
  void UnlinkOwner(uint32_t slot);
  const Entry* Find(RoutineHandle h) const;

  std::vector<Entry> slots_;
  std::vector<uint32_t> freeSlots_;
  std::unordered_map<uint32_t, uint32_t> slotOfId_;
  std::vector<uint32_t> polled_;
  std::vector<Timer> timers_;  // a heap ordered by LaterTimer
  // Per slot, the start order of its routine while that routine waits in the timer
  // queue, else kNoTimer: the item that matches it is the current one. Kept apart
  // from the slots so the check stays in a small, dense array.
  static constexpr uint64_t kNoTimer = UINT64_MAX;
  std::vector<uint64_t> timerOrder_;
  std::vector<uint32_t> ended_;  // ended, frames not yet freed
  // Reused every pass, so steady play does not allocate.
  struct Due {
    uint64_t order;
    uint32_t slot;
  };
  std::vector<Due> due_;
  std::vector<Timer> notYet_;
  std::vector<uint32_t> sweeping_;
  uint32_t nextId_ = 1;
  uint64_t nextOrder_ = 0;
  std::size_t running_ = 0;
};

}  // namespace engine
