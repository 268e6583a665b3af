#pragma once
// Scene: a set of root objects built together by a scene builder and unloaded together.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Engine;
class SceneManager;

class Scene {
 public:
  Scene(Engine& engine, int id, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int Id() const { return id_; }
  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return *engine_; }

  // A new root object, active, at the origin. Objects made while the scene is being built get
  // their lifecycle when the build is done; objects made later get it at once.
  SceneObject& CreateObject(std::string name);
  std::vector<SceneObject*> Roots() const;
  std::size_t RootCount() const { return roots_.size(); }

  // True once built; objects of a live scene run their lifecycle as they change.
  bool IsLive() const { return live_; }

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Lifecycle;

  std::unique_ptr<SceneObject> DetachRoot(SceneObject& object);
  void AdoptRoot(std::unique_ptr<SceneObject> object);

  Engine* engine_;
  int id_;
  std::string name_;
  bool live_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
