#pragma once
// Timed routines: member functions returning Routine that co_await
// WaitForSeconds{s} (scaled game time), NextFrame{}, WaitUntil{predicate} or
// another routine's handle. Started with Behaviour::StartRoutine, resumed by the
// world after the frame's updates, in the order they were started.
#include <cstdint>
#include <functional>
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

// Runs the routines of one world.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour* owner);
  bool IsRunning(RoutineHandle handle) const;

  // Resumes every routine whose wait is over, in start order.
  void ResumeReady(double time, double realTime, uint64_t frame);
  // Frees the frames of ended routines that are not executing.
  void Sweep();
  std::size_t Count() const;

 private:
  struct Entry {
    uint32_t id;
    Behaviour* owner;
    Routine::Handle handle;
    bool ended = false;
    bool executing = false;
  };
  bool IsReady(const Entry& e, double time, double realTime, uint64_t frame) const;
  void Resume(std::size_t index);
  Entry* FindEntry(RoutineHandle h);
  const Entry* FindEntry(RoutineHandle h) const;

  std::vector<Entry> entries_;
  uint32_t nextId_ = 1;
  bool needsSweep_ = false;
};

}  // namespace engine
