#pragma once
// Multicast callback. Listeners are called in the order they were added, on a
// snapshot: adding or removing listeners during Invoke affects the next Invoke,
// not the running one. The listener list is copied only when it changes, so
// Invoke itself does not allocate.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

// Identifies a listener added as a callable, for removal.
struct EventToken {
  uint64_t id = 0;
  constexpr bool operator==(const EventToken&) const = default;
};

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    Listener l;
    l.target = target;
    l.methodKey = KeyOf(method);
    if constexpr (std::is_base_of_v<Object, T>) l.liveness = static_cast<Object*>(target)->Handle();
    l.call = [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); };
    Append(std::move(l));
  }

  template <class T>
  void Remove(T* target, void (T::*method)(Args...)) {
    RemoveIf([&](const Listener& l) { return l.target == target && l.methodKey == KeyOf(method); });
  }

  EventToken Add(Callback callback) {
    Listener l;
    l.token = ++nextToken_;
    l.call = std::move(callback);
    Append(std::move(l));
    return {l.token};
  }

  void Remove(EventToken token) {
    RemoveIf([&](const Listener& l) { return l.token != 0 && l.token == token.id; });
  }

  void Clear() { listeners_.reset(); }

  bool HasListeners() const { return listeners_ && !listeners_->empty(); }
  std::size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }

  void Invoke(Args... args) const {
    std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;
    if (!snapshot) return;
    for (const Listener& l : *snapshot) {
      // A listener on an engine object that has been destroyed is skipped, not called.
      if (!l.liveness.IsNull() && !ObjectRegistry::Resolve(l.liveness)) continue;
      l.call(args...);
    }
  }

 private:
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

  struct Listener {
    const void* target = nullptr;
    MethodKey methodKey{};
    uint64_t token = 0;
    ObjectHandle liveness;
    Callback call;
  };

  template <class M>
  static MethodKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer too large");
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  void Append(Listener l) {
    auto next = listeners_ ? std::make_shared<std::vector<Listener>>(*listeners_)
                           : std::make_shared<std::vector<Listener>>();
    next->push_back(std::move(l));
    listeners_ = std::move(next);
  }

  template <class Pred>
  void RemoveIf(Pred pred) {
    if (!listeners_) return;
    // Removes the most recently added match, like removing a delegate from a multicast list.
    for (std::size_t i = listeners_->size(); i-- > 0;) {
      if (pred((*listeners_)[i])) {
        auto next = std::make_shared<std::vector<Listener>>(*listeners_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        listeners_ = std::move(next);
        return;
      }
    }
  }

  std::shared_ptr<const std::vector<Listener>> listeners_;
  uint64_t nextToken_ = 0;
};

}  // namespace engine
