#include "engine/content/Instantiate.hpp"

#include <functional>
#include <typeinfo>

#include "engine/content/FieldCodec.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace engine {

namespace {

// Pairs each original object with its clone, so fields can be copied afterwards
// with every reference into the tree redirected to the clone.
struct ClonePair {
  const SceneObject* original;
  SceneObject* clone;
};

// The made object as a component, or null, as dynamic_cast would answer; the type
// tree answers where the class declared its own type (as in ComponentAs).
Component* AsComponent(Object* made) {
  if (!made) return nullptr;
  const TypeInfo& type = made->GetType();
  if (type.cppType() == &typeid(*made))
    return type.IsA(Component::StaticType()) ? static_cast<Component*>(made) : nullptr;
  return dynamic_cast<Component*>(made);
}

std::unique_ptr<SceneObject> CloneStructure(const SceneObject& original, RemapTable& remap,
                                            std::vector<ClonePair>& pairs) {
  auto clone = std::make_unique<SceneObject>(original.name());
  clone->Reserve(original.components().size(), original.children().size());
  clone->SetTag(original.tag());
  clone->SetLayer(original.layer());
  clone->SetActive(original.activeSelf());
  const TypeInfo& transformType = original.transform()->GetType();
  if (&transformType != &Transform::StaticType()) {
    std::unique_ptr<Object> made = transformType.Create();
    clone->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
  }
  remap.Set(original.Handle(), clone.get());
  remap.Set(original.transform()->Handle(), clone->transform());
  for (const auto& c : original.components()) {
    if (c->IsDestroyed()) continue;
    const TypeInfo& type = c->GetType();
    std::unique_ptr<Object> made = type.IsCreatable() ? type.Create() : nullptr;
    Component* copy = AsComponent(made.get());
    if (!copy) {
      Log::Error(original.Path(), "component '{}' cannot be cloned (type not creatable)", type.Name());
      continue;
    }
    made.release();
    clone->AttachComponent(std::unique_ptr<Component>(copy));
    if (const Behaviour* b = AsBehaviour(c.get())) static_cast<Behaviour*>(copy)->SetEnabled(b->enabled());
    remap.Set(c->Handle(), copy);
  }
  pairs.push_back({&original, clone.get()});
  for (const auto& child : original.children())
    if (child->IsAlive()) clone->AttachChild(CloneStructure(*child, remap, pairs));
  return clone;
}

void CopyObjectFields(const ClonePair& pair, const RemapTable& remap, std::vector<FieldEntry>& fields) {
  fields.clear();
  CollectFields(*pair.original->transform(), fields);
  CopyFieldsInto(*pair.clone->transform(), fields, remap);
  std::size_t ci = 0;
  const auto& clones = pair.clone->components();
  for (const auto& c : pair.original->components()) {
    if (c->IsDestroyed()) continue;
    if (ci >= clones.size()) break;
    Component* copy = clones[ci].get();
    if (&copy->GetType() != &c->GetType()) continue;  // skipped as not creatable
    ++ci;
    fields.clear();
    CollectFields(*c, fields);
    CopyFieldsInto(*copy, fields, remap);
  }
}

// The working tables of one clone. Clones reuse one set, so the tables are not made and
// freed for every clone; a clone started while another is being made (from a
// constructor) gets a set of its own.
struct CloneTables {
  CloneTables() {
    // Room for a prefab of a few dozen objects up front, so the tables do not regrow step by step.
    remap.Reserve(64);
    pairs.reserve(32);
    fields.reserve(64);
  }
  RemapTable remap;
  std::vector<ClonePair> pairs;
  std::vector<FieldEntry> fields;  // the original's, one component at a time
  bool busy = false;
};

std::unique_ptr<SceneObject> CloneWith(const SceneObject& original, CloneTables& tables) {
  tables.remap.Clear();
  tables.pairs.clear();
  std::unique_ptr<SceneObject> root = CloneStructure(original, tables.remap, tables.pairs);
  for (const auto& pair : tables.pairs) CopyObjectFields(pair, tables.remap, tables.fields);
  return root;
}

}  // namespace

std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original) {
  static CloneTables shared;
  if (shared.busy) {
    CloneTables own;
    return CloneWith(original, own);
  }
  shared.busy = true;
  struct Release {
    CloneTables& tables;
    ~Release() { tables.busy = false; }
  } release{shared};
  return CloneWith(original, shared);
}

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent, bool worldPositionStays) {
  if (!original) {
    Log::Error("Instantiate", "the object to clone is null");
    return nullptr;
  }
  World* world = World::Current();
  if (!world) {
    Log::Error("Instantiate", "no world is running");
    return nullptr;
  }
  Vec3 worldPos = original->transform()->position();
  Quat worldRot = original->transform()->rotation();
  std::unique_ptr<SceneObject> clone = CloneDetached(*original);
  clone->SetName(original->name() + "(Clone)");
  // Without a parent the clone takes the original's world pose; with one, either
  // the same world pose or the original's local pose under the new parent.
  if (!parent || worldPositionStays) {
    if (parent) {
      clone->transform()->SetLocalPosition(parent->transform()->InverseTransformPoint(worldPos));
      clone->transform()->SetLocalRotation((parent->transform()->rotation().Inverse() * worldRot).Normalized());
    } else {
      clone->transform()->SetLocalPosition(worldPos);
      clone->transform()->SetLocalRotation(worldRot);
    }
  }
  if (parent) return parent->AttachChild(std::move(clone));
  Scene* scene = world->ActiveScene();
  if (!scene) scene = &world->CreateScene("Untitled");
  return scene->AttachRoot(std::move(clone));
}

SceneObject* Instantiate(const SceneObject* original, Vec3 position, Quat rotation, SceneObject* parent) {
  if (!original) {
    Log::Error("Instantiate", "the object to clone is null");
    return nullptr;
  }
  World* world = World::Current();
  if (!world) return nullptr;
  std::unique_ptr<SceneObject> clone = CloneDetached(*original);
  clone->SetName(original->name() + "(Clone)");
  if (parent) {
    clone->transform()->SetLocalPosition(parent->transform()->InverseTransformPoint(position));
    clone->transform()->SetLocalRotation((parent->transform()->rotation().Inverse() * rotation).Normalized());
    return parent->AttachChild(std::move(clone));
  }
  clone->transform()->SetLocalPosition(position);
  clone->transform()->SetLocalRotation(rotation);
  Scene* scene = world->ActiveScene();
  if (!scene) scene = &world->CreateScene("Untitled");
  return scene->AttachRoot(std::move(clone));
}

}  // namespace engine
