#include "engine/animation/AnimatedProperty.hpp"

#include <deque>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

namespace {

void RegisterTransformProperties(std::deque<AnimatedProperty>& out) {
  auto add = [&out](const char* name, int32_t width, bool rotation, void (*read)(const Transform&, float*),
                    void (*write)(Transform&, const float*)) {
    AnimatedProperty p;
    p.name = name;
    p.width = width;
    p.rotation = rotation;
    p.find = [](SceneObject& object) -> Component* { return object.transform(); };
    p.read = [read](const Component& c, float* v) { read(static_cast<const Transform&>(c), v); };
    p.write = [write](Component& c, const float* v) { write(static_cast<Transform&>(c), v); };
    out.push_back(std::move(p));
  };
  add("localPosition", 3, false,
      [](const Transform& t, float* v) {
        Vec3 p = t.localPosition();
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
      },
      [](Transform& t, const float* v) { t.SetLocalPosition({v[0], v[1], v[2]}); });
  add("localEulerAngles", 3, false,
      [](const Transform& t, float* v) {
        Vec3 e = t.localEulerAngles();
        v[0] = e.x, v[1] = e.y, v[2] = e.z;
      },
      [](Transform& t, const float* v) { t.SetLocalEulerAngles({v[0], v[1], v[2]}); });
  add("localRotation", 4, true,
      [](const Transform& t, float* v) {
        Quat q = t.localRotation();
        v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
      },
      [](Transform& t, const float* v) { t.SetLocalRotation(Quat{v[0], v[1], v[2], v[3]}.Normalized()); });
  add("localScale", 3, false,
      [](const Transform& t, float* v) {
        Vec3 s = t.localScale();
        v[0] = s.x, v[1] = s.y, v[2] = s.z;
      },
      [](Transform& t, const float* v) { t.SetLocalScale({v[0], v[1], v[2]}); });
}

// A deque keeps the addresses that bindings hold stable while modules register more.
std::deque<AnimatedProperty>& Registry() {
  static std::deque<AnimatedProperty> registry = [] {
    std::deque<AnimatedProperty> r;
    RegisterTransformProperties(r);
    return r;
  }();
  return registry;
}

}  // namespace

void AnimatedProperties::Register(AnimatedProperty property) {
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
    if (Component* c = p.find(object)) {
      carrier = c;
      return &p;
    }
  }
  return nullptr;
}

bool AnimatedProperties::IsKnown(std::string_view name) {
  for (const AnimatedProperty& p : Registry())
    if (p.name == name) return true;
  return false;
}

}  // namespace engine
