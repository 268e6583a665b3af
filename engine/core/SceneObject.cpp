/*
 * Keeps the object tree consistent while objects are created, moved, switched, cloned and
 * destroyed. Each object in the tree is owned by its parent or its scene, so a move takes the
 * unique_ptr out of one list and puts it in another, updating the parent, the scene and the world
 * transform. Lifecycle hooks run only in a live scene; SetActive and SetParent compare the state
 * in the hierarchy before and after the change to choose one. Cloning first copies the subtree
 * while filling a map, then remaps the references in the copies.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneScript.h"

namespace engine {
SceneObject::SceneObject(std::string name, Scene& scene)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() {
  // Children go before components so that a child never outlives what it may point at above.
  children_.clear();
  // The kept answers are raw pointers to components, so they go before the components do. They are
  // cleared again afterwards because a component's destructor may call GetComponent and store new
  // ones.
  lookups_.clear();
  components_.clear();
  lookups_.clear();
}

Engine& SceneObject::GetEngine() const {
  return scene_->GetEngine();
}

std::string SceneObject::Path() const {
  std::string path = name_;
  for (const SceneObject* p = parent_; p; p = p->parent_)
    path = p->name_ + "/" + path;
  return path;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_)
      return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active)
    return;
  // The object's own flag is not enough to pick a hook: switching on a child of an inactive parent
  // changes the flag, but the child is inactive in the hierarchy before and after, so nothing
  // runs.
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  if (!scene_->IsLive())
    return;
  const bool nowActive = ActiveInHierarchy();
  if (!wasActive && nowActive) {
    Lifecycle::Activate(*this);
  } else if (wasActive && !nowActive) {
    Lifecycle::Deactivate(*this);
  }
}

// Every object stores its own scene pointer, so the whole subtree has to be updated.
void SceneObject::MoveToScene(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_)
    child->MoveToScene(scene);
}

SceneObject* SceneObject::Child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<SceneObject*> SceneObject::Children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (const auto& c : children_)
    out.push_back(c.get());
  return out;
}

std::size_t SceneObject::SiblingIndex() const {
  if (parent_) {
    for (std::size_t i = 0; i < parent_->children_.size(); ++i) {
      if (parent_->children_[i].get() == this)
        return i;
    }
    return 0;
  }
  const auto roots = scene_->Roots();
  auto it = std::find(roots.begin(), roots.end(), this);
  return it == roots.end() ? 0 : static_cast<std::size_t>(it - roots.begin());
}

// For "Arm/Hand" the first turn finds the child "Arm" and leaves "Hand", which the second turn
// looks up among Arm's children. The first child with a matching name is taken, with no return to
// a later sibling of the same name. A missing part gives null, and so does an empty path, because
// current is then still this object.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : current->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current == this ? nullptr : current);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  // Each child is tested before its own descendants, and its whole branch before the next sibling.
  // The starting object itself is not tested.
  for (const auto& c : children_) {
    if (c->name_ == name)
      return c.get();
    if (SceneObject* found = c->FindDescendant(name))
      return found;
  }
  return nullptr;
}

SceneObject& SceneObject::CreateChild(std::string name) {
  auto child = std::make_unique<SceneObject>(std::move(name), *scene_);
  SceneObject& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  c.script_ = dynamic_cast<SceneScript*>(&c);
  components_.push_back(std::move(component));
  // GetComponent also stores misses, so without this a type looked up before it was added would
  // keep answering null. It comes before activation so that the new component's hooks see fresh
  // answers.
  lookups_.clear();
  if (scene_->IsLive() && ActiveInHierarchy())
    Lifecycle::ActivateComponent(c);
}

// The caller receives ownership of the whole subtree and must put it into a new list, or it is
// destroyed with the returned pointer.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  if (!parent_)
    return scene_->DetachRoot(*this);
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const auto& c) { return c.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  transform_.MarkWorldChanged();
  return self;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  child->transform_.MarkWorldChanged();
  if (child->scene_ != scene_)
    child->MoveToScene(*scene_);
  children_.push_back(std::move(child));
}

void SceneObject::SetParent(SceneObject* parent, KeepPlace keep) {
  // Only a non-null parent returns early. A root given nullptr again is detached and adopted once
  // more, which moves it to the end of its scene's roots.
  if (parent == parent_ && parent)
    return;
  // The walk starts at the new parent itself, so it also rejects making an object its own parent.
  // A cycle would leave the objects owning each other, cut off from the scene.
  for (const SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("cannot move '" + Path() + "' under its own descendant");
      return;
    }
  }
  // Read before detaching, since the world place depends on the parent that is about to change.
  const Vec3 worldPosition = transform_.Position();
  const Quaternion worldRotation = transform_.Rotation();
  const bool wasActive = ActiveInHierarchy();
  std::unique_ptr<SceneObject> self = DetachFromParent();
  if (parent) {
    parent->AdoptChild(std::move(self));
  } else {
    scene_->AdoptRoot(std::move(self));
  }
  if (keep == KeepPlace::World) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
  }
  // scene_ may have changed in AdoptChild, so this asks about the scene the object has arrived in.
  if (!scene_->IsLive())
    return;
  const bool nowActive = ActiveInHierarchy();
  if (!wasActive && nowActive) {
    Lifecycle::Activate(*this);
  } else if (wasActive && !nowActive) {
    Lifecycle::Deactivate(*this);
  }
}

void SceneObject::Destroy() {
  if (destroyPending_)
    return;
  // The flag makes repeated calls queue the object only once.
  destroyPending_ = true;
  GetEngine().QueueDestroy(*this);
}

void SceneObject::KeepAcrossLoads() {
  SceneObject* root = this;
  while (root->parent_)
    root = root->parent_;
  if (root != this) {
    Log::Warning("'" + Path() + "' is not a root object; keeping its root across loads instead");
  }
  Scene& kept = GetEngine().Scenes().KeptScene();
  if (root->scene_ == &kept)
    return;
  // Moving the root takes its whole tree along. No hooks run here, as the objects only change
  // owner and scene.
  std::unique_ptr<SceneObject> self = root->scene_->DetachRoot(*root);
  kept.AdoptRoot(std::move(self));
}

std::unique_ptr<SceneObject> SceneObject::DeepCopy(const SceneObject& source, Scene& scene,
                                                   CloneMap& map, std::vector<Component*>& copies) {
  // The copy is not in any tree yet, so nothing here runs lifecycle hooks.
  auto copy = std::make_unique<SceneObject>(source.name_, scene);
  map.AddObject(&source, copy.get());
  copy->layer = source.layer;
  copy->activeSelf_ = source.activeSelf_;
  copy->transform_.CopyLocalFrom(source.transform_);
  for (const auto& component : source.components_) {
    // A component whose CloneComponent gives null is left out of the copy, and the rest are still
    // copied.
    std::unique_ptr<Component> c = component->CloneComponent();
    if (!c)
      continue;
    map.AddComponent(component.get(), c.get());
    copies.push_back(c.get());
    c->object_ = copy.get();
    c->script_ = dynamic_cast<SceneScript*>(c.get());
    copy->components_.push_back(std::move(c));
  }
  copy->lookups_.clear();
  for (const auto& child : source.children_) {
    std::unique_ptr<SceneObject> childCopy = DeepCopy(*child, scene, map, copies);
    childCopy->parent_ = copy.get();
    // The child's world place depends on the parent it was just given.
    childCopy->transform_.MarkWorldChanged();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

SceneObject& SceneObject::CloneImpl(const SceneObject& source, SceneObject* parent,
                                    const Vec3* position, const Vec3* eulerDegrees) {
  Scene& scene = parent ? parent->GetScene() : source.GetScene();
  CloneMap map;
  std::vector<Component*> copies;
  std::unique_ptr<SceneObject> copy = DeepCopy(source, scene, map, copies);
  // Remapping waits until the whole subtree is copied, because a component may refer to an object
  // or component that DeepCopy reaches later.
  for (Component* c : copies)
    c->RemapReferences(map);
  SceneObject& ref = *copy;
  if (parent) {
    parent->AdoptChild(std::move(copy));
  } else {
    scene.AdoptRoot(std::move(copy));
  }
  // Placed before it is created, so its OnCreate sees where it is.
  if (position)
    ref.transform_.SetPosition(*position);
  if (eulerDegrees)
    ref.transform_.SetRotation(Quaternion::Euler(*eulerDegrees));
  // Under an inactive parent, or in a scene still being built, the copy is left without activation
  // here.
  if (scene.IsLive() && ref.ActiveInHierarchy())
    Lifecycle::Activate(ref);
  return ref;
}

SceneObject& SceneObject::Clone(const SceneObject& source, SceneObject* parent) {
  return CloneImpl(source, parent, nullptr, nullptr);
}

SceneObject& SceneObject::Clone(const SceneObject& source, SceneObject* parent, Vec3 position,
                                Vec3 eulerDegrees) {
  return CloneImpl(source, parent, &position, &eulerDegrees);
}

}  // namespace engine
