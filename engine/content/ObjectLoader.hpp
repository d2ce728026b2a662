#pragma once
// Builds object trees from their JSON description, outside any world (so no hook
// runs until the caller attaches them). Format of one object:
//
//   {"name": "Door", "id": "door", "tag": "Exit", "layer": 0, "active": true,
//    "transform": {"type": "UI.RectTransform", "position": [0, 1, 0], ...},
//    "components": [{"type": "Engine.BoxCollider", "id": "doorCollider",
//                    "enabled": true, "fields": {"m_isTrigger": true}}],
//    "children": [ ...objects... ]}
//
// or an instance of a template with changes:
//
//   {"template": "Prefabs/Doctor", "name": "Doctor 1", "id": "doc1",
//    "transform": {"position": [2, 0, 0]},
//    "overrides": [{"path": "Coat", "component": "Engine.MeshRenderer", "index": 0,
//                   "id": "coat1", "active": true, "fields": {...}}],
//    "children": [ ...extra objects... ]}
//
// Field values: numbers, true/false, texts, [x, y, z] vectors, colours as [r, g, b(, a)]
// or "#RRGGBB(AA)", rotations as euler degrees [x, y, z] or a quaternion [x, y, z, w],
// lists as arrays, records as objects, references as {"ref": "<id in this file>"} or
// {"template": "<resource path>"}, assets as "<resource path>".
// Ids are shared by objects and components within one file.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/FieldCodec.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

class ObjectLoader {
 public:
  // Far above any real scene; deeper trees are refused before they can exhaust the stack.
  static constexpr int MAX_OBJECT_DEPTH = 100;

  explicit ObjectLoader(std::string file);

  // Builds every tree of the array. Throws ContentError on bad content.
  std::vector<std::unique_ptr<SceneObject>> LoadObjects(const nlohmann::json& objects);
  std::unique_ptr<SceneObject> LoadObject(const nlohmann::json& object);

 private:
  struct PendingFields {
    const nlohmann::json* fields;
    Object* target;  // component or transform
    std::string objectPath;
  };

  std::unique_ptr<SceneObject> Build(const nlohmann::json& j, const std::string& parentPath);
  std::unique_ptr<SceneObject> BuildPlain(const nlohmann::json& j, const std::string& path);
  std::unique_ptr<SceneObject> BuildInstance(const nlohmann::json& j, const std::string& path);
  void ApplyOverride(SceneObject& root, const nlohmann::json& o, const std::string& rootPath);
  void AddChildren(SceneObject& parent, const nlohmann::json& j, const std::string& path);
  void SetCommon(SceneObject& object, const nlohmann::json& j, const std::string& path);
  void RegisterId(const nlohmann::json& j, Object* target, const std::string& path);
  void ApplyPending();
  ReadContext Context(const std::string& objectPath, const std::string& owner) const;
  [[noreturn]] void Fail(const std::string& objectPath, const std::string& what) const;

  std::string file_;
  std::unordered_map<std::string, ObjectHandle> ids_;
  std::vector<PendingFields> pending_;
  int depth_ = 0;
};

// Writes a tree back to the same format (ids are made up for referenced objects;
// references leaving the tree are written as null).
nlohmann::json DumpObject(const SceneObject& root);

}  // namespace engine
