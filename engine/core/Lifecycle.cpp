/*
 * Walks an object's subtree and moves its components through create, activate, deactivate and
 * remove, with flags on each component recording how far it got. Flags are set before the matching
 * hook runs, so a hook that re-enters this code does not trigger itself twice. Scripts reach
 * OnBegin through the engine's queue, and their tasks are stopped through the engine's scheduler.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneScript.h"

namespace engine {

void Lifecycle::ActivateComponent(Component& c) {
  if (c.removed_)
    return;
  SceneObject& object = c.Object();
  // Creation does not depend on enabled_, so a disabled component still gets OnCreate once.
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  // Checked after OnCreate because that hook may have removed or disabled the component, or
  // deactivated its object.
  if (c.removed_ || !c.enabled_ || c.active_ || !object.ActiveInHierarchy())
    return;
  c.active_ = true;
  c.OnActivate();
  if (c.script_ && !c.begun_ && c.active_)
    object.GetEngine().QueueBegin(c);
}

void Lifecycle::DeactivateComponent(Component& c, Cause cause) {
  if (!c.active_)
    return;
  c.active_ = false;
  if (c.script_ && cause == Cause::ObjectInactive) {
    c.Object().GetEngine().Tasks().StopOwnedBy(&c);
  }
  c.OnDeactivate();
}

void Lifecycle::Activate(SceneObject& object) {
  // Hooks may add components or children, or deactivate this object: index loops and liveness
  // checks keep the walk safe.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.ActiveInHierarchy())
      return;
    ActivateComponent(*object.components_[i]);
  }
  std::vector<Ref<SceneObject>> children;
  children.reserve(object.children_.size());
  for (const auto& child : object.children_)
    children.emplace_back(child.get());
  for (const auto& ref : children) {
    SceneObject* child = ref.Get();
    // A hook of an earlier sibling may have destroyed, moved or switched off this child.
    if (!child || child->parent_ != &object || !child->activeSelf_)
      continue;
    if (!object.ActiveInHierarchy())
      return;
    Activate(*child);
  }
}

void Lifecycle::Deactivate(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    DeactivateComponent(*object.components_[i], Cause::ObjectInactive);
  }
  std::vector<Ref<SceneObject>> children;
  children.reserve(object.children_.size());
  for (const auto& child : object.children_)
    children.emplace_back(child.get());
  for (const auto& ref : children) {
    SceneObject* child = ref.Get();
    if (child && child->parent_ == &object)
      Deactivate(*child);
  }
}

void Lifecycle::Remove(SceneObject& object) {
  Deactivate(object);
  RemoveHooks(object);
}

void Lifecycle::RemoveHooks(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.removed_)
      continue;
    c.removed_ = true;
    // A script disabled on its own keeps its tasks, and DeactivateComponent returns early for it,
    // so they are ended here.
    if (c.script_)
      object.GetEngine().Tasks().StopOwnedBy(&c);
    if (c.created_)
      c.OnRemove();
  }
  std::vector<Ref<SceneObject>> children;
  for (const auto& child : object.children_)
    children.emplace_back(child.get());
  for (const auto& ref : children) {
    if (SceneObject* child = ref.Get())
      RemoveHooks(*child);
  }
}

}  // namespace engine
