#pragma once
// Authored callbacks: a list of (target, method, argument) entries stored with a
// component, such as a button's click list or a swipe detector's swipe lists. The
// method is looked up by name in the target type's reflected method table.
//
// In content:
//   "onClick": {"calls": [
//     {"target": {"ref": "bank"}, "method": "Add", "argument": "int", "intArgument": 5},
//     {"target": {"ref": "popup"}, "method": "SetActive", "argument": "bool", "boolArgument": false}]}
//
// "argument" is one of "none" (or empty), "int", "float", "string", "bool", "object",
// and must fit the method's parameter. A target may be a component or a scene
// object: for an object, "SetActive" (bool) is built in, and other names go to the
// first of its components that lists the method. A target that no longer exists is
// skipped quietly (it was destroyed); an unknown method or an argument that does
// not fit is logged and skipped, and the remaining entries still run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

struct PersistentCall {
  Ref<Object> target;
  std::string method;
  std::string argument;  // kind: "none", "int", "float", "string", "bool", "object"
  int32_t intArgument = 0;
  float floatArgument = 0;
  std::string stringArgument;
  bool boolArgument = false;
  Ref<Object> objectArgument;

  void Reflect(ReflectVisitor& v);
};

class PersistentCallList {
 public:
  std::vector<PersistentCall>& calls() { return calls_; }
  const std::vector<PersistentCall>& calls() const { return calls_; }
  std::size_t size() const { return calls_.size(); }

  void Add(Object* target, std::string method);
  void AddInt(Object* target, std::string method, int32_t value);
  void AddFloat(Object* target, std::string method, float value);
  void AddString(Object* target, std::string method, std::string value);
  void AddBool(Object* target, std::string method, bool value);
  void AddObject(Object* target, std::string method, Object* value);

  // Runs every entry in order. `context` names the owner in log messages.
  void Invoke(std::string_view context) const;

  void Reflect(ReflectVisitor& v);

 private:
  std::vector<PersistentCall> calls_;
};

}  // namespace engine
