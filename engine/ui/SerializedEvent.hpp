#pragma once
// An event with an authored part and a code part: the persistent calls stored in
// content run first, then the listeners added at run time, in the order added.
// Serialized exactly like a PersistentCallList ({"calls": [...]}).
#include <functional>
#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/ui/PersistentCall.hpp"

namespace engine {

class SerializedEvent {
 public:
  PersistentCallList& persistentCalls() { return persistent_; }
  const PersistentCallList& persistentCalls() const { return persistent_; }

  EventToken AddListener(std::function<void()> listener) { return runtime_.Add(std::move(listener)); }
  template <class T>
  void AddListener(T* target, void (T::*method)()) {
    runtime_.Add(target, method);
  }
  void RemoveListener(EventToken token) { runtime_.Remove(token); }
  template <class T>
  void RemoveListener(T* target, void (T::*method)()) {
    runtime_.Remove(target, method);
  }
  void RemoveAllListeners() { runtime_.Clear(); }

  // `context` names the owner in log messages about bad entries.
  void Invoke(std::string_view context) const {
    persistent_.Invoke(context);
    runtime_.Invoke();
  }

  void Reflect(ReflectVisitor& v) { persistent_.Reflect(v); }

 private:
  PersistentCallList persistent_;
  Event<> runtime_;
};

}  // namespace engine
