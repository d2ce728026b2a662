/*
 * Keeps an ordered list of root trees and owns them. Attaching clears the parent, puts the tree in
 * the list, hands it the world and scene, and only then refreshes its active state, which is where
 * hooks run. Detaching just gives ownership back.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/World.hpp"

namespace engine {

Scene::Scene(World& world, std::string name, std::string path)
    : world_(world), name_(std::move(name)), path_(std::move(path)) {}

Scene::~Scene() = default;

SceneObject* Scene::AttachRoot(std::unique_ptr<SceneObject> object, int index) {
  SceneObject* raw = object.get();
  raw->parent_ = nullptr;
  raw->transform()->HierarchyChanged();
  if (index < 0 || index > static_cast<int>(roots_.size()))
    roots_.push_back(std::move(object));
  else
    roots_.insert(roots_.begin() + index, std::move(object));
  raw->SetWorldRecursive(&world_, this);
  raw->RefreshActiveInHierarchy();
  return raw;
}

void Scene::AttachRoots(std::vector<std::unique_ptr<SceneObject>> objects) {
  std::vector<SceneObject*> added;
  added.reserve(objects.size());
  for (auto& o : objects) {
    o->parent_ = nullptr;
    o->transform()->HierarchyChanged();
    added.push_back(o.get());
    roots_.push_back(std::move(o));
  }
  for (SceneObject* o : added) o->SetWorldRecursive(&world_, this);
  // A hook of an earlier tree may have destroyed a later one or moved it to another scene, so each
  // is checked again before it wakes.
  for (SceneObject* o : added)
    if (o->IsAlive() && o->scene_ == this) o->RefreshActiveInHierarchy();
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* object) {
  // From the back: an unload takes the last root each time, so tearing down stays linear.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
    if (it->get() == object) {
      std::unique_ptr<SceneObject> owned = std::move(*it);
      // base() of a reverse iterator lies one past its element, so stepping on first makes erase
      // hit the emptied slot itself.
      roots_.erase(std::next(it).base());
      return owned;
    }
  return nullptr;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& r : roots_)
    if (r->name() == name && r->IsAlive()) return r.get();
  return nullptr;
}

}  // namespace engine
