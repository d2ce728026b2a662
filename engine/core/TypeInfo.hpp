#pragma once
// Runtime type information of engine objects: a full type name such as
// "PLGameplay.SimpleBank", the base type, and a factory for creatable types.
// Each concrete class declares ENGINE_OBJECT in its body and registers once in
// its source file with ENGINE_REGISTER / ENGINE_REGISTER_ABSTRACT.
#include <cstdint>
#include <functional>
#include <map>
#include <type_traits>
#include <typeinfo>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
struct MethodBinding;

// The per-frame hooks a type declares itself (or inherits from a class that does),
// so the frame loop calls only those. Any class that cannot be checked counts as
// declaring them all.
enum FrameHooks : uint8_t { kUpdateHook = 1, kLateUpdateHook = 2, kAllFrameHooks = 3 };

template <class T>
constexpr uint8_t FrameHooksOf() {
  // Only behaviours have frame hooks; they name their root class HookRoot.
  if constexpr (requires { typename T::HookRoot; }) {
    using Root = typename T::HookRoot;
    uint8_t hooks = 0;
    if constexpr (!requires { &T::Update; }) {
      hooks |= kUpdateHook;
    } else if constexpr (!std::is_same_v<decltype(&T::Update), void (Root::*)()>) {
      hooks |= kUpdateHook;
    }
    if constexpr (!requires { &T::LateUpdate; }) {
      hooks |= kLateUpdateHook;
    } else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Root::*)()>) {
      hooks |= kLateUpdateHook;
    }
    return hooks;
  } else {
    return 0;
  }
}

class TypeInfo {
 public:
  using Factory = std::unique_ptr<Object> (*)();
  TypeInfo(std::string name, const TypeInfo* base, Factory factory, uint8_t frameHooks = kAllFrameHooks,
           const std::type_info* cppType = nullptr);

  // The frame hooks of an object of exactly this class (a subclass that did not
  // declare its own type may add some; see FrameHooksOfObject).
  uint8_t frameHooks() const { return frameHooks_; }
  const std::type_info* cppType() const { return cppType_; }

  const std::string& Name() const { return name_; }
  const TypeInfo* Base() const { return base_; }
  bool IsCreatable() const { return factory_ != nullptr; }
  std::unique_ptr<Object> Create() const { return factory_ ? factory_() : nullptr; }
  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
      if (t == &other) return true;
    return false;
  }

  // The methods this type lists for content to call (button clicks, animation
  // events), gathered once from a fresh instance's reflection.
  const MethodBinding* FindMethod(std::string_view name) const;

 private:
  void GatherMethods() const;

  std::string name_;
  const TypeInfo* base_;
  Factory factory_;
  uint8_t frameHooks_;
  const std::type_info* cppType_;
  mutable bool methodsGathered_ = false;
  mutable std::vector<MethodBinding> methods_;
};

class TypeRegistry {
 public:
  static void Register(const TypeInfo& type);
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();

 private:
  static std::map<std::string, const TypeInfo*, std::less<>>& Types();
};

// Root of the type tree.
const TypeInfo& ObjectTypeInfo();

}  // namespace engine

#define ENGINE_OBJECT(Class, BaseClass)                                   \
 public:                                                                  \
  using Super = BaseClass;                                                \
  static const ::engine::TypeInfo& StaticType();                          \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); }

#define ENGINE_DEFINE_TYPE_(Class, FullName, FactoryExpr, Tag)                        \
  const ::engine::TypeInfo& Class::StaticType() {                                     \
    static const ::engine::TypeInfo type(FullName, &Class::Super::StaticType(), FactoryExpr,   \
                                         ::engine::FrameHooksOf<Class>(), &typeid(Class));   \
    return type;                                                                      \
  }                                                                                   \
  namespace {                                                                         \
  [[maybe_unused]] const bool Tag = (::engine::TypeRegistry::Register(Class::StaticType()), true); \
  }

#define ENGINE_CONCAT_INNER_(a, b) a##b
#define ENGINE_CONCAT_(a, b) ENGINE_CONCAT_INNER_(a, b)

// Registers a creatable type (content can name it; clones and loads create it).
#define ENGINE_REGISTER(Class, FullName)                                                   \
  ENGINE_DEFINE_TYPE_(Class, FullName,                                                     \
                      []() -> std::unique_ptr<::engine::Object> { return std::make_unique<Class>(); }, \
                      ENGINE_CONCAT_(registered_, __LINE__))

// Registers a type that cannot be created by name (abstract bases).
#define ENGINE_REGISTER_ABSTRACT(Class, FullName) \
  ENGINE_DEFINE_TYPE_(Class, FullName, nullptr, ENGINE_CONCAT_(registered_, __LINE__))
