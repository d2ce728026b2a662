#pragma once
// Every engine object (scene objects, components, assets) carries a handle: an index
// into the object registry plus a generation. A handle to a destroyed object reads
// empty, because the registry bumps the slot's generation when the object goes.
#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

class TypeInfo;

struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 = no object
  constexpr bool operator==(const ObjectHandle&) const = default;
  constexpr bool IsNull() const { return generation == 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle Handle() const { return handle_; }
  // False once the object has been destroyed (its handle no longer resolves).
  bool IsAlive() const;
  virtual const TypeInfo& GetType() const = 0;
  static const TypeInfo& StaticType();

 private:
  friend class ObjectRegistry;
  ObjectHandle handle_;
};

// Slot table behind every handle. Main thread only.
class ObjectRegistry {
 public:
  static Object* Resolve(ObjectHandle h) {
    if (h.generation == 0 || h.index >= slotCount_) return nullptr;
    const Slot& s = slotData_[h.index];
    return s.generation == h.generation ? s.object : nullptr;
  }
  // Makes every handle to the object read empty; the memory itself is freed by its owner.
  static void Invalidate(Object* object);
  static std::size_t LiveCount() { return live_; }
  // Grows each time an object goes: holders of raw pointers next to handles need
  // to check them again only when it has moved.
  static uint64_t RemovalCount() { return removals_; }

 private:
  friend class Object;
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  // Never freed: objects held in other statics may be destroyed during exit after
  // any ordinary static would be gone.
  static std::vector<Slot>& Slots() {
    static auto* slots = new std::vector<Slot>(1);  // slot 0 stays unused
    return *slots;
  }
  static std::vector<uint32_t>& FreeList();
  static ObjectHandle Add(Object* object);
  static void Remove(Object* object);
  // The slots' storage and size as Add last left them, for Resolve: plain values
  // read with no first-use check, as every handle read comes here.
  static inline Slot* slotData_ = nullptr;
  static inline std::size_t slotCount_ = 0;
  static inline std::size_t live_ = 0;
  static inline uint64_t removals_ = 0;
};

// Non-owning typed handle. Tests false once its target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->Handle() : ObjectHandle{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  ObjectHandle Handle() const { return handle_; }
  void Reset() { handle_ = {}; }

 private:
  ObjectHandle handle_;
};

}  // namespace engine
