#pragma once
// SceneObject: an object of a loaded scene, with a name, an active flag, a parent and ordered
// children, a Transform and components. Root objects are owned by their scene, children by their
// parent, components by their object.
//
// An object is active in the hierarchy when it and every ancestor are active. Destroy() is
// deferred to the end of the frame; until then the object still answers.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"

namespace engine {

class CloneMap;
class Engine;
class Scene;

// How SetParent treats the object's place.
enum class KeepPlace { World, Local };

class SceneObject final : public Tracked {
 public:
  SceneObject(std::string name, Scene& scene);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "Root/Child/Grandchild".
  std::string Path() const;

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  SceneObject* Parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: a root of its scene), last among its siblings.
  void SetParent(SceneObject* parent, KeepPlace keep = KeepPlace::World);
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(std::size_t index) const;
  std::vector<SceneObject*> Children() const;
  std::size_t SiblingIndex() const;
  // A child by name, or a path of names separated by '/'.
  SceneObject* Find(std::string_view path) const;
  // The first descendant (depth first) with the name, active or not.
  SceneObject* FindDescendant(std::string_view name) const;
  SceneObject& CreateChild(std::string name);

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  // The first component that is a T. Answers are kept per type until a component is added, so the
  // lookups the interface layout and the scripts make every frame cost no cast.
  template <typename T>
  T* GetComponent() const {
    const void* key = &TYPE_KEY<T>;
    for (const Lookup& lookup : lookups_) {
      if (lookup.type == key)
        return static_cast<T*>(lookup.found);
    }
    T* found = nullptr;
    for (const auto& c : components_) {
      if ((found = dynamic_cast<T*>(c.get())))
        break;
    }
    lookups_.push_back({key, found});
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()))
        out.push_back(t);
    }
    return out;
  }
  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy())
      return nullptr;
    if (auto* t = GetComponent<T>())
      return t;
    for (const auto& child : children_) {
      if (auto* t = child->GetComponentInChildren<T>(includeInactive))
        return t;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy())
      return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()))
        out.push_back(t);
    }
    for (const auto& child : children_)
      child->GetComponentsInChildren(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (auto* t = o->GetComponent<T>())
        return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  Scene& GetScene() const { return *scene_; }
  Engine& GetEngine() const;

  // Destroys this object and its children at the end of the frame.
  void Destroy();
  bool IsDestroyPending() const { return destroyPending_; }

  // Moves this root object into the scene that no load or unload touches.
  void KeepAcrossLoads();

  // Deep-copies `source` with its children, components and fields under `parent` (nullptr: a root
  // of the source's scene), placed at a world position and rotation. References into the copied
  // subtree are pointed at the copies. Returns the copy, already created if active.
  static SceneObject& Clone(const SceneObject& source, SceneObject* parent, Vec3 position,
                            Vec3 eulerDegrees);
  // The same, keeping the source's local position, rotation and scale.
  static SceneObject& Clone(const SceneObject& source, SceneObject* parent);

  // The physics layer (0..31) of the object's colliders.
  int layer = 0;

 private:
  friend class Engine;
  friend class Scene;
  friend class Lifecycle;

  void Attach(std::unique_ptr<Component> component);
  static std::unique_ptr<SceneObject> DeepCopy(const SceneObject& source, Scene& scene,
                                               CloneMap& map, std::vector<Component*>& copies);
  static SceneObject& CloneImpl(const SceneObject& source, SceneObject* parent,
                                const Vec3* position, const Vec3* eulerDegrees);
  std::unique_ptr<SceneObject> DetachFromParent();
  void MoveToScene(Scene& scene);
  void AdoptChild(std::unique_ptr<SceneObject> child);

  std::string name_;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  Scene* scene_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;

  // One address per component type, the key of the kept answers.
  template <typename T>
  static constexpr char TYPE_KEY = 0;
  struct Lookup {
    const void* type;
    void* found;  // a T*, or null when the object has no T
  };
  mutable std::vector<Lookup> lookups_;
};

template <typename T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}

}  // namespace engine
