#pragma once
// Lifecycle: runs the create, activate, deactivate and remove hooks of components as objects
// change. Internal to the engine core; scripts see only the hooks.

namespace engine {

class Component;
class SceneObject;

class Lifecycle {
 public:
  // Why a component stops being active: only an inactive object ends the script's tasks.
  enum class Cause { ObjectInactive, ComponentDisabled };

  // `object` has just become active in the hierarchy: create and activate its subtree.
  static void Activate(SceneObject& object);
  // `object` has just become inactive in the hierarchy: deactivate its subtree.
  static void Deactivate(SceneObject& object);
  static void ActivateComponent(Component& component);
  static void DeactivateComponent(Component& component, Cause cause);
  // Before `object` is deleted: OnDeactivate for what is active, then OnRemove for every
  // component that was created, parents before children.
  static void Remove(SceneObject& object);

 private:
  static void RemoveHooks(SceneObject& object);
};

}  // namespace engine
