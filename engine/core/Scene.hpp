#pragma once
// A loaded scene: an ordered list of root objects it owns.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace engine {

class World;

class Scene {
 public:
  Scene(World& world, std::string name, std::string path);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // The file it was loaded from; empty for scenes made in code.
  const std::string& path() const { return path_; }
  World& world() const { return world_; }
  bool isLoaded() const { return loaded_; }

  std::size_t rootCount() const { return roots_.size(); }
  SceneObject* root(std::size_t i) const { return roots_[i].get(); }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // Adds a tree as a root (at the end, or at `index`); its behaviours wake up.
  SceneObject* AttachRoot(std::unique_ptr<SceneObject> object, int index = -1);
  // Adds several trees at once: all of them join the world first, then each wakes
  // in order, so a hook of the first can already see (and activate) the others.
  void AttachRoots(std::vector<std::unique_ptr<SceneObject>> objects);
  std::unique_ptr<SceneObject> DetachRoot(SceneObject* object);
  SceneObject* FindRoot(std::string_view name) const;

 private:
  friend class World;
  friend class SceneObject;
  World& world_;
  std::string name_;
  std::string path_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
