#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// The hierarchy itself (parent, ordered children) belongs to the scene object;
// the transform offers the usual views onto it.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Transform : public Component {
  ENGINE_OBJECT(Transform, Component)
 public:
  Transform() = default;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  void SetLocalRotation(Quat r) { localRotation_ = r; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  void SetLocalEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  Vec3 lossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  void SetForward(Vec3 f) { SetRotation(Quat::LookRotation(f)); }

  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
  void Translate(Vec3 delta, bool relativeToSelf = true);
  void Rotate(Vec3 eulerDegrees, bool relativeToSelf = true);

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
  Vec3 TransformVector(Vec3 local) const;
  Vec3 InverseTransformVector(Vec3 world) const;

  // Hierarchy views (the scene object owns the hierarchy).
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Finds a descendant by a relative path such as "Arm/Hand".
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;

  void Reflect(ReflectVisitor& v) override;

 private:
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
