#pragma once
// An object's first component of one type (GetComponent's answer), kept until the
// object's components change: for lookups that walks over many objects repeat every
// frame. Holds() and kept() need only a declared T, so a header can answer from the
// kept value inline and leave LookUp (which needs T complete) to a source file.
#include <cstdint>

#include "engine/core/SceneObject.hpp"

namespace engine {

template <class T>
class KeptComponent {
 public:
  // Whether the kept answer is still `object`'s.
  bool Holds(const SceneObject* object) const {
    return object && of_ == object && version_ == object->componentsVersion();
  }
  T* kept() const { return found_; }

  // The answer for `object` (null for none), looked up again only when it does not hold.
  T* LookUp(const SceneObject* object) const {
    if (!object) return nullptr;
    if (!Holds(object)) {
      found_ = object->GetComponent<T>();
      of_ = object;
      version_ = object->componentsVersion();
    }
    return found_;
  }

 private:
  mutable T* found_ = nullptr;
  mutable const SceneObject* of_ = nullptr;
  mutable uint32_t version_ = 0;
};

}  // namespace engine
