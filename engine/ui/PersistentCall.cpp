/*
 * Turns stored callback entries into real calls. Invoke walks the list and hands each entry to
 * InvokeOne, which finds the target, tries the built-in SetActive, then looks the method up by
 * name and converts the authored argument to the kind the binding takes. An entry that fails at
 * some step returns from InvokeOne alone, so the loop goes on to the next one.
 */
#include "engine/ui/PersistentCall.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

namespace {

using Kind = MethodArgument::Kind;

// The authored argument as the method binding wants it; false when it does not fit.
bool BuildArgument(const PersistentCall& call, Kind wanted, MethodArgument* out) {
  const std::string& kind = call.argument;
  out->kind = wanted;
  switch (wanted) {
    case Kind::None:
      // An entry that names a value for a method without parameters is refused, so a mismatch gets
      // logged instead of the value being dropped.
      return kind.empty() || kind == "none";
    case Kind::Int:
      // Flags travel as integers through method bindings.
      if (kind == "int") out->intValue = call.intArgument;
      else if (kind == "bool") out->intValue = call.boolArgument ? 1 : 0;
      else return false;
      return true;
    case Kind::Float:
      // The value is copied before the kind is compared, so `out` may be filled in even when the
      // result is false; the caller must not use it then.
      out->floatValue = call.floatArgument;
      return kind == "float";
    case Kind::String:
      out->stringValue = call.stringArgument;
      return kind == "string";
    case Kind::Object:
      out->objectValue = call.objectArgument.Handle();
      return kind == "object";
  }
  return false;
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::None: return "none";
    case Kind::Int: return "int or bool";
    case Kind::Float: return "float";
    case Kind::String: return "string";
    case Kind::Object: return "object";
  }
  return "?";
}

// The object that owns the method: the target itself, or for a scene object the
// first component listing it.
Object* MethodOwner(Object& target, const std::string& method, const MethodBinding** binding) {
  // The assignment inside the condition is intended: it hands the binding to the caller and tests
  // it for null in one step. The target's own table is asked before its components.
  if ((*binding = target.GetType().FindMethod(method))) return &target;
  if (auto* object = dynamic_cast<SceneObject*>(&target))
    for (const auto& c : object->components())
      if (!c->IsDestroyed())
        if ((*binding = c->GetType().FindMethod(method))) return c.get();
  return nullptr;
}

bool InvokeBuiltIn(Object& target, const PersistentCall& call) {
  auto* object = dynamic_cast<SceneObject*>(&target);
  // False means "not handled here" and not an error: SetActive authored with an "int" falls
  // through to the method lookup.
  if (!object || call.method != "SetActive" || call.argument != "bool") return false;
  object->SetActive(call.boolArgument);
  return true;
}

void InvokeOne(const PersistentCall& call, std::string_view context) {
  Object* target = call.target.get();
  if (!target) return;
  // Tried before the lookup, so on a scene object SetActive with a bool reaches the object even if
  // a component lists a method of that name.
  if (InvokeBuiltIn(*target, call)) return;
  const MethodBinding* binding = nullptr;
  Object* owner = MethodOwner(*target, call.method, &binding);
  if (!owner) {
    Log::Error(context, "event target '{}' has no method '{}'", target->GetType().Name(), call.method);
    return;
  }
  MethodArgument argument;
  if (!BuildArgument(call, binding->parameter, &argument)) {
    Log::Error(context, "method '{}' of '{}' takes {}, the event gives '{}'", call.method,
               owner->GetType().Name(), KindName(binding->parameter), call.argument);
    return;
  }
  // Invoked on the owner, not the target, since the binding came from the owner's type. The called
  // method may add entries and so reallocate the list `call` refers into; nothing reads `call`
  // after this line.
  binding->invoke(*owner, argument);
}

}  // namespace

void PersistentCall::Reflect(ReflectVisitor& v) {
  v.Field("target", target);
  v.Field("method", method);
  v.Field("argument", argument);
  v.Field("intArgument", intArgument);
  v.Field("floatArgument", floatArgument);
  v.Field("stringArgument", stringArgument);
  v.Field("boolArgument", boolArgument);
  v.Field("objectArgument", objectArgument);
}

void PersistentCallList::Add(Object* target, std::string method) {
  // The argument kind stays empty, which counts as "none". The typed variants call this first and
  // then fill in the entry at the back of the list.
  PersistentCall c;
  c.target = target;
  c.method = std::move(method);
  calls_.push_back(std::move(c));
}

void PersistentCallList::AddInt(Object* target, std::string method, int32_t value) {
  Add(target, std::move(method));
  calls_.back().argument = "int";
  calls_.back().intArgument = value;
}

void PersistentCallList::AddFloat(Object* target, std::string method, float value) {
  Add(target, std::move(method));
  calls_.back().argument = "float";
  calls_.back().floatArgument = value;
}

void PersistentCallList::AddString(Object* target, std::string method, std::string value) {
  Add(target, std::move(method));
  calls_.back().argument = "string";
  calls_.back().stringArgument = std::move(value);
}

void PersistentCallList::AddBool(Object* target, std::string method, bool value) {
  Add(target, std::move(method));
  calls_.back().argument = "bool";
  calls_.back().boolArgument = value;
}

void PersistentCallList::AddObject(Object* target, std::string method, Object* value) {
  Add(target, std::move(method));
  calls_.back().argument = "object";
  calls_.back().objectArgument = value;
}

void PersistentCallList::Invoke(std::string_view context) const {
  // Indexed: a call may add entries to this very list; those wait for the next invoke.
  const std::size_t count = calls_.size();
  // The size is checked again on each turn because a call may also shrink the list: if the first
  // of three entries clears it, the loop ends there.
  for (std::size_t i = 0; i < count && i < calls_.size(); ++i) InvokeOne(calls_[i], context);
}

void PersistentCallList::Reflect(ReflectVisitor& v) { v.Field("calls", calls_); }

}  // namespace engine
