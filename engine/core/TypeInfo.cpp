/*
 * Keeps one process-wide table from type name to type record and answers lookups by name. The
 * registration macros call Register during static initialisation, and Find and All read the table
 * afterwards. A record fills its method list on the first FindMethod, by creating a temporary
 * instance and running its Reflect with a visitor that keeps methods and drops fields.
 */
#include "engine/core/TypeInfo.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, Factory factory, uint8_t frameHooks,
                   const std::type_info* cppType)
    : name_(std::move(name)), base_(base), factory_(factory), frameHooks_(frameHooks), cppType_(cppType) {}

namespace {
// Collects only the method list of a type.
class MethodGatherer final : public ReflectVisitor {
 public:
  explicit MethodGatherer(std::vector<MethodBinding>& out) : out_(out) { wantsMethods_ = true; }

 protected:
  void OnField(const char*, void*, const FieldType&) override {}
  void OnMethod(MethodBinding b) override { out_.push_back(std::move(b)); }

 private:
  std::vector<MethodBinding>& out_;
};
}  // namespace

void TypeInfo::GatherMethods() const {
  // Set first, so a type with no factory, or one that is not a component, is tried once and then
  // has an empty list.
  methodsGathered_ = true;
  std::unique_ptr<Object> sample = Create();
  auto* component = dynamic_cast<Component*>(sample.get());
  if (!component) return;
  MethodGatherer gatherer(methods_);
  component->Reflect(gatherer);
}

const MethodBinding* TypeInfo::FindMethod(std::string_view name) const {
  if (!methodsGathered_) GatherMethods();
  for (const auto& m : methods_)
    if (m.name == name) return &m;
  return nullptr;
}

std::map<std::string, const TypeInfo*, std::less<>>& TypeRegistry::Types() {
  // Built on first use, so static initialisers in other source files can register in whatever
  // order they run.
  static std::map<std::string, const TypeInfo*, std::less<>> types;
  return types;
}

void TypeRegistry::Register(const TypeInfo& type) {
  // emplace keeps the first entry, so a different type under the same name is logged and not
  // stored.
  auto [it, inserted] = Types().emplace(type.Name(), &type);
  if (!inserted && it->second != &type) Log::Error("TypeRegistry", "type name '{}' registered twice", type.Name());
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, type] : Types()) out.push_back(type);
  return out;
}

const TypeInfo& ObjectTypeInfo() {
  static const TypeInfo type("Object", nullptr, nullptr);
  return type;
}

const TypeInfo& Object::StaticType() { return ObjectTypeInfo(); }

}  // namespace engine
