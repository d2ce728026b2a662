/*
 * Keeps one process-wide list of animatable properties and finds the entry that fits a given
 * object. The list is built on first use with the transform's properties in front, and Register
 * appends to it after checking the entry. Resolve walks it in registration order and returns a
 * pointer into it along with the component to read and write, which works because entries are
 * never removed.
 */
#include "engine/animation/AnimatedProperty.hpp"

#include <deque>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

namespace {

// Written every frame by animators, so each also gets a plain writer.
template <void (*Read)(const Transform&, float*), void (*Write)(Transform&, const float*)>
AnimatedProperty TransformProperty(const char* name, int32_t width, bool rotation) {
  AnimatedProperty p;
  p.name = name;
  p.width = width;
  p.rotation = rotation;
  p.find = [](SceneObject& object) -> Component* { return object.transform(); };
  // Read and Write are template arguments, so these lambdas capture nothing; that is what lets
  // writeDirect be a plain function pointer.
  p.read = [](const Component& c, float* v) { Read(static_cast<const Transform&>(c), v); };
  p.write = [](Component& c, const float* v) { Write(static_cast<Transform&>(c), v); };
  p.writeDirect = [](Component& c, const float* v) { Write(static_cast<Transform&>(c), v); };
  p.transformPose = true;
  return p;
}

void ReadPosition(const Transform& t, float* v) {
  Vec3 p = t.localPosition();
  v[0] = p.x, v[1] = p.y, v[2] = p.z;
}
void WritePosition(Transform& t, const float* v) { t.SetLocalPosition({v[0], v[1], v[2]}); }
void ReadEuler(const Transform& t, float* v) {
  Vec3 e = t.localEulerAngles();
  v[0] = e.x, v[1] = e.y, v[2] = e.z;
}
void WriteEuler(Transform& t, const float* v) { t.SetLocalEulerAngles({v[0], v[1], v[2]}); }
void ReadRotation(const Transform& t, float* v) {
  Quat q = t.localRotation();
  v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
}
// Scales the four floats back to unit length first: (0, 0, 0, 2) is set as (0, 0, 0, 1).
void WriteRotation(Transform& t, const float* v) { t.SetLocalRotation(Quat{v[0], v[1], v[2], v[3]}.Normalized()); }
void ReadScale(const Transform& t, float* v) {
  Vec3 s = t.localScale();
  v[0] = s.x, v[1] = s.y, v[2] = s.z;
}
void WriteScale(Transform& t, const float* v) { t.SetLocalScale({v[0], v[1], v[2]}); }

void RegisterTransformProperties(std::deque<AnimatedProperty>& out) {
  out.push_back(TransformProperty<ReadPosition, WritePosition>("localPosition", 3, false));
  // SetLocalEulerAngles is SetLocalRotation of Quat::Euler: animators convert only
  // when the angles change.
  AnimatedProperty euler = TransformProperty<ReadEuler, WriteEuler>("localEulerAngles", 3, false);
  // Takes three angles but writes four floats, so the output buffer must be larger than the
  // property's width of 3.
  euler.convert = [](const float* e, float* q) {
    const Quat r = Quat::Euler(e[0], e[1], e[2]);
    q[0] = r.x, q[1] = r.y, q[2] = r.z, q[3] = r.w;
  };
  // Replaces the writer set by TransformProperty, which would take the first three quaternion
  // components for angles.
  euler.writeDirect = [](Component& c, const float* q) {
    static_cast<Transform&>(c).SetLocalRotation(Quat{q[0], q[1], q[2], q[3]});
  };
  out.push_back(std::move(euler));
  out.push_back(TransformProperty<ReadRotation, WriteRotation>("localRotation", 4, true));
  out.push_back(TransformProperty<ReadScale, WriteScale>("localScale", 3, false));
}

// A deque keeps the addresses that bindings hold stable while modules register more.
std::deque<AnimatedProperty>& Registry() {
  // Being local to the function, the list exists by the time a static initializer in another
  // source file registers into it.
  static std::deque<AnimatedProperty> registry = [] {
    std::deque<AnimatedProperty> r;
    RegisterTransformProperties(r);
    return r;
  }();
  return registry;
}

}  // namespace

void AnimatedProperties::Register(AnimatedProperty property) {
  // A plain write is required even when writeDirect is set. A width of 0 or 5 is refused; a name
  // already in the list is not.
  if (property.name.empty() || property.width < 1 || property.width > kMaxWidth || !property.find ||
      !property.read || !property.write) {
    Log::Error("Animation", "animated property '{}' is incomplete (width {}); not registered", property.name,
               property.width);
    return;
  }
  Registry().push_back(std::move(property));
}

const AnimatedProperty* AnimatedProperties::Resolve(std::string_view name, SceneObject& object,
                                                    Component*& carrier) {
  carrier = nullptr;
  for (const AnimatedProperty& p : Registry()) {
    if (p.name != name) continue;
    // A matching name without its component on the object doesn't end the search, since a later
    // entry may share the name.
    if (Component* c = p.find(object)) {
      carrier = c;
      return &p;
    }
  }
  return nullptr;
}

// Looks at names alone, so Resolve can still return null for a known name on a particular object.
bool AnimatedProperties::IsKnown(std::string_view name) {
  for (const AnimatedProperty& p : Registry())
    if (p.name == name) return true;
  return false;
}

}  // namespace engine
