#pragma once
// The properties a clip track can animate, looked up by name. This module brings
// the transform's: "localPosition" (x, y, z), "localEulerAngles" (degrees x, y, z,
// interpolated per angle, so 0 -> 360 spins a full turn), "localRotation"
// (quaternion x, y, z, w) and "localScale" (x, y, z). Other modules register the
// properties of their own components without this module knowing them, usually from
// a static initializer in their source:
//
//   const bool kFillRegistered = (engine::AnimatedProperties::Register<Image>("fillAmount", 1,
//       [](const Image& image, float* v) { v[0] = image.fillAmount(); },
//       [](Image& image, const float* v) { image.SetFillAmount(v[0]); }), true);
//
// Several component kinds may offer a property of the same name ("color" on an image
// and on a renderer): a track binds to the first registered one whose component sits
// on the track's target object.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

struct AnimatedProperty {
  std::string name;
  // Floats per value, 1 to 4.
  int32_t width = 1;
  // A quaternion (x, y, z, w): interpolated along the shorter arc, then normalised.
  bool rotation = false;
  // The component on `object` that carries the property, or null.
  Component* (*find)(SceneObject& object) = nullptr;
  std::function<void(const Component& carrier, float* out)> read;
  std::function<void(Component& carrier, const float* in)> write;
  // Optional, for properties animators write every frame: a plain function used
  // instead of `write`. With `convert` set it takes the converted value: animators
  // convert once per distinct value (the transform's Euler angles become a
  // rotation), so a pose that holds still costs no trigonometry. `convert` must
  // depend on its input only; both together must do exactly what `write` does.
  void (*writeDirect)(Component& carrier, const float* in) = nullptr;
  void (*convert)(const float* in, float* out) = nullptr;
  // The carrier is a Transform and writing only sets its local pose through its
  // setters: an animator may then owe the write until someone looks (see
  // DeferredPose in Transform.hpp).
  bool transformPose = false;
};

class AnimatedProperties {
 public:
  static constexpr int32_t kMaxWidth = 4;

  // Later registrations of a name are tried after the earlier ones.
  static void Register(AnimatedProperty property);

  template <class C>
  static void Register(std::string name, int32_t width, void (*read)(const C&, float*),
                       void (*write)(C&, const float*), bool rotation = false) {
    AnimatedProperty p;
    p.name = std::move(name);
    p.width = width;
    p.rotation = rotation;
    p.find = [](SceneObject& object) -> Component* { return object.GetComponent<C>(); };
    p.read = [read](const Component& c, float* out) { read(static_cast<const C&>(c), out); };
    p.write = [write](Component& c, const float* in) { write(static_cast<C&>(c), in); };
    Register(std::move(p));
  }

  // The property of that name whose component is on `object`; null when there is
  // none. `carrier` receives the component.
  static const AnimatedProperty* Resolve(std::string_view name, SceneObject& object, Component*& carrier);
  static bool IsKnown(std::string_view name);
};

}  // namespace engine
