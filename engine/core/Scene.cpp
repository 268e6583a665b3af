/*
 * Holds a scene's root objects through unique_ptr and hands that ownership over when an object
 * changes parent or scene. DetachRoot gives the pointer out and AdoptRoot takes one in.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(Engine& engine, int id, std::string name)
    : engine_(&engine), id_(id), name_(std::move(name)) {}

Scene::~Scene() {
  roots_.clear();
}

SceneObject& Scene::CreateObject(std::string name) {
  roots_.push_back(std::make_unique<SceneObject>(std::move(name), *this));
  return *roots_.back();
}

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_)
    out.push_back(r.get());
  return out;
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& object) {
  auto it =
      std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
  if (it == roots_.end())
    return nullptr;
  std::unique_ptr<SceneObject> out = std::move(*it);
  roots_.erase(it);
  return out;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> object) {
  object->parent_ = nullptr;
  object->GetTransform().MarkWorldChanged();
  // MoveToScene walks the whole subtree, so it is skipped when a child merely becomes a root of
  // the scene it is already in.
  if (object->scene_ != this)
    object->MoveToScene(*this);
  roots_.push_back(std::move(object));
}

}  // namespace engine
