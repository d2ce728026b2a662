#pragma once
// Field and method reflection. A type lists its serialized fields and its
// content-callable methods in one function:
//
//   void Reflect(engine::ReflectVisitor& v) override {
//     Super::Reflect(v);
//     v.Field("m_startingMoney", m_startingMoney);
//     v.Method("OnClick", &MyButton::OnClick);
//   }
//
// The same function drives loading, dumping and cloning: visitors see each field
// as (name, address, FieldType), where FieldType describes the value's shape
// without tying this header to any file format.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class ReflectVisitor;
class Asset;
class TypeInfo;

enum class FieldKind {
  Bool, Int32, Int64, Float, Double, String, Vec2, Vec3, Vec4, Quat, Color,
  Enum, ObjectRef, AssetRef, List, Struct
};

struct FieldType;

struct EnumOps {
  int64_t (*get)(const void* field);
  void (*set)(void* field, int64_t value);
};

struct ObjectRefOps {
  // Type the reference must point at, for messages.
  const TypeInfo* (*target)();
  Object* (*get)(const void* field);
  // Stores `candidate` if it is (or, for component references given an object,
  // holds) the referenced type. Returns false when it does not fit.
  bool (*set)(void* field, Object* candidate);
};

struct AssetRefOps {
  const TypeInfo* (*target)();
  std::shared_ptr<Asset> (*get)(const void* field);
  bool (*set)(void* field, std::shared_ptr<Asset> asset);
};

struct ListOps {
  const FieldType& (*element)();
  std::size_t (*size)(const void* list);
  void (*resize)(void* list, std::size_t n);
  void* (*at)(void* list, std::size_t i);
};

struct StructOps {
  void (*reflect)(void* value, ReflectVisitor& visitor);
  const char* name;
};

struct FieldType {
  FieldKind kind;
  const char* name;
  const EnumOps* enumOps = nullptr;
  const ObjectRefOps* refOps = nullptr;
  const AssetRefOps* assetOps = nullptr;
  const ListOps* listOps = nullptr;
  const StructOps* structOps = nullptr;
};

// Argument of a content-called method (button click, animation event).
struct MethodArgument {
  enum class Kind { None, Int, Float, String, Object };
  Kind kind = Kind::None;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  ObjectHandle objectValue;
};

struct MethodBinding {
  std::string name;
  MethodArgument::Kind parameter = MethodArgument::Kind::None;
  std::function<void(Object& self, const MethodArgument& argument)> invoke;
};

template <class T>
struct FieldTypeOf;  // specialised below for every supported field type

// What a behaviour needs of one of its fields for it to work at all, declared next
// to the field in Reflect and checked once content has loaded, before any hook runs:
//   v.Field("m_patient", m_patient, engine::Required);       // a reference that is set;
//                                                             // a list with entries, none empty
//   v.Field("m_maxPatients", m_maxPatients, engine::AtLeast(1));
//   v.Field("m_delay", m_delay, engine::Between(0, 10));      // numbers (and enums) in range
struct FieldNeed {
  bool required = false;
  bool hasMin = false;
  bool hasMax = false;
  double min = 0;
  double max = 0;
};
inline constexpr FieldNeed Required{true};
constexpr FieldNeed AtLeast(double min) { return {false, true, false, min, 0}; }
constexpr FieldNeed Between(double min, double max) { return {false, true, true, min, max}; }

class ReflectVisitor {
 public:
  virtual ~ReflectVisitor() = default;

  template <class T>
  void Field(const char* name, T& value) {
    OnField(name, &value, FieldTypeOf<std::remove_cv_t<T>>::Get());
  }
  template <class T>
  void Field(const char* name, T& value, const FieldNeed& need) {
    const FieldType& type = FieldTypeOf<std::remove_cv_t<T>>::Get();
    OnField(name, &value, type);
    OnNeed(name, &value, type, need);
  }

  template <class C>
  void Method(const char* name, void (C::*fn)()) {
    if (!wantsMethods_) return;
    OnMethod({name, MethodArgument::Kind::None,
              [fn](Object& self, const MethodArgument&) { (static_cast<C&>(self).*fn)(); }});
  }
  template <class C, class A>
  void Method(const char* name, void (C::*fn)(A)) {
    if (!wantsMethods_) return;
    OnMethod(BindWithArgument<C, A>(name, fn));
  }

  bool WantsMethods() const { return wantsMethods_; }

 protected:
  virtual void OnField(const char* name, void* field, const FieldType& type) = 0;
  virtual void OnMethod(MethodBinding) {}
  // Called after OnField for a field declared with a need.
  virtual void OnNeed(const char* /*name*/, void* /*field*/, const FieldType& /*type*/, const FieldNeed& /*need*/) {}
  bool wantsMethods_ = false;

 private:
  template <class C, class A>
  static MethodBinding BindWithArgument(const char* name, void (C::*fn)(A));
};

// ---- field type descriptors ----------------------------------------------

#define ENGINE_SIMPLE_FIELD(Type, Kind)                      \
  template <>                                                \
  struct FieldTypeOf<Type> {                                 \
    static const FieldType& Get() {                          \
      static const FieldType t{FieldKind::Kind, #Type};      \
      return t;                                              \
    }                                                        \
  };
ENGINE_SIMPLE_FIELD(bool, Bool)
ENGINE_SIMPLE_FIELD(int32_t, Int32)
ENGINE_SIMPLE_FIELD(int64_t, Int64)
ENGINE_SIMPLE_FIELD(float, Float)
ENGINE_SIMPLE_FIELD(double, Double)
ENGINE_SIMPLE_FIELD(std::string, String)
ENGINE_SIMPLE_FIELD(Vec2, Vec2)
ENGINE_SIMPLE_FIELD(Vec3, Vec3)
ENGINE_SIMPLE_FIELD(Vec4, Vec4)
ENGINE_SIMPLE_FIELD(Quat, Quat)
ENGINE_SIMPLE_FIELD(Color, Color)
#undef ENGINE_SIMPLE_FIELD

template <class E>
  requires std::is_enum_v<E>
struct FieldTypeOf<E> {
  static const FieldType& Get() {
    static const EnumOps ops{
        [](const void* f) { return static_cast<int64_t>(*static_cast<const E*>(f)); },
        [](void* f, int64_t v) { *static_cast<E*>(f) = static_cast<E>(v); }};
    static const FieldType t{FieldKind::Enum, "enum", &ops};
    return t;
  }
};

// Finds the first component of the given kind on a scene object (implemented
// with the scene object code, so this header does not need it).
Object* CoerceReference(Object* candidate, bool (*isTarget)(Object*));

template <class T>
struct FieldTypeOf<Ref<T>> {
  static const FieldType& Get() {
    static const ObjectRefOps ops{
        []() -> const TypeInfo* { return &T::StaticType(); },
        [](const void* f) -> Object* { return static_cast<const Ref<T>*>(f)->get(); },
        [](void* f, Object* candidate) {
          Object* fit = CoerceReference(candidate, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
          if (candidate && !fit) return false;
          *static_cast<Ref<T>*>(f) = Ref<T>(dynamic_cast<T*>(fit));
          return true;
        }};
    static const FieldType t{FieldKind::ObjectRef, "reference", nullptr, &ops};
    return t;
  }
};

template <class E>
struct FieldTypeOf<std::vector<E>> {
  static const FieldType& Get() {
    static const ListOps ops{
        []() -> const FieldType& { return FieldTypeOf<E>::Get(); },
        [](const void* l) { return static_cast<const std::vector<E>*>(l)->size(); },
        [](void* l, std::size_t n) { static_cast<std::vector<E>*>(l)->resize(n); },
        [](void* l, std::size_t i) -> void* { return &(*static_cast<std::vector<E>*>(l))[i]; }};
    static const FieldType t{FieldKind::List, "list", nullptr, nullptr, nullptr, &ops};
    return t;
  }
};

// std::vector<bool> has no addressable elements; store flags as a list of uint8 instead.
template <>
struct FieldTypeOf<std::vector<bool>>;

// Plain records that list their own fields: `void Reflect(ReflectVisitor&)`.
template <class S>
  requires requires(S& s, ReflectVisitor& v) { s.Reflect(v); } && (!std::is_base_of_v<Object, S>)
struct FieldTypeOf<S> {
  static const FieldType& Get() {
    static const StructOps ops{[](void* s, ReflectVisitor& v) { static_cast<S*>(s)->Reflect(v); }, "record"};
    static const FieldType t{FieldKind::Struct, "record", nullptr, nullptr, nullptr, nullptr, &ops};
    return t;
  }
};

// ---- method argument binding ---------------------------------------------

template <class C, class A>
MethodBinding ReflectVisitor::BindWithArgument(const char* name, void (C::*fn)(A)) {
  using Arg = std::remove_cvref_t<A>;
  MethodBinding b;
  b.name = name;
  if constexpr (std::is_same_v<Arg, int32_t>) {
    b.parameter = MethodArgument::Kind::Int;
    b.invoke = [fn](Object& self, const MethodArgument& a) { (static_cast<C&>(self).*fn)(a.intValue); };
  } else if constexpr (std::is_same_v<Arg, bool>) {
    b.parameter = MethodArgument::Kind::Int;
    b.invoke = [fn](Object& self, const MethodArgument& a) { (static_cast<C&>(self).*fn)(a.intValue != 0); };
  } else if constexpr (std::is_same_v<Arg, float>) {
    b.parameter = MethodArgument::Kind::Float;
    b.invoke = [fn](Object& self, const MethodArgument& a) { (static_cast<C&>(self).*fn)(a.floatValue); };
  } else if constexpr (std::is_same_v<Arg, std::string>) {
    b.parameter = MethodArgument::Kind::String;
    b.invoke = [fn](Object& self, const MethodArgument& a) { (static_cast<C&>(self).*fn)(a.stringValue); };
  } else if constexpr (std::is_pointer_v<Arg> && std::is_base_of_v<Object, std::remove_pointer_t<Arg>>) {
    b.parameter = MethodArgument::Kind::Object;
    b.invoke = [fn](Object& self, const MethodArgument& a) {
      (static_cast<C&>(self).*fn)(dynamic_cast<Arg>(ObjectRegistry::Resolve(a.objectValue)));
    };
  } else {
    static_assert(sizeof(Arg) == 0, "unsupported method argument type for content calls");
  }
  return b;
}

}  // namespace engine
