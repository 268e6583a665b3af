#pragma once
// CloneMap: which clone stands for which original while a subtree is cloned. Components use it in
// RemapReferences to point their references into the subtree at the copies; references to
// anything outside the subtree stay as they were.

#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class CloneMap {
 public:
  void AddObject(const SceneObject* original, SceneObject* clone) { objects_[original] = clone; }
  void AddComponent(const Component* original, Component* clone) { components_[original] = clone; }

  SceneObject* Map(SceneObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
  }
  template <typename T>
  requires std::is_base_of_v<Component, T> T* Map(T* original) const {
    if (!original)
      return nullptr;
    auto it = components_.find(static_cast<const Component*>(original));
    return it == components_.end() ? original : dynamic_cast<T*>(it->second);
  }
  template <typename T>
  void Remap(Ref<T>& ref) const {
    ref.Reset(Map(ref.Get()));
  }
  template <typename T>
  void Remap(T*& ptr) const {
    ptr = Map(ptr);
  }

 private:
  std::unordered_map<const SceneObject*, SceneObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
