#pragma once
// Component: anything attached to a scene object, engine parts (renderers, colliders, audio
// sources, interface rectangles) and game scripts alike.
//
// Every component hears the lifecycle of its object: OnCreate once, the first time the object is
// active in the hierarchy; OnActivate at every activation; OnDeactivate at every deactivation and
// before removal; OnRemove when the object is destroyed. Scripts (SceneScript) add the per-frame
// hooks. A component belongs to exactly one object, which owns it.
//
// Every concrete component declares ENGINE_COMPONENT(Type) so that a template can be cloned with
// all its fields (its copy constructor is used) and so the state dump can name it.

#include <memory>
#include <type_traits>

#include "engine/core/Ref.h"

namespace engine {

class CloneMap;
class Engine;
class SceneObject;
class SceneScript;
class StateWriter;
class Transform;

class Component : public Tracked {
 public:
  ~Component() override = default;
  Component& operator=(const Component&) = delete;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

  // A disabled component gets no OnActivate or per-frame hooks; its object may still be active.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // True once OnCreate has run.
  bool IsCreated() const { return created_; }

  template <typename T>
  T* GetComponent() const;

  virtual const char* TypeName() const = 0;
  virtual std::unique_ptr<Component> CloneComponent() const = 0;

  // Called on a fresh clone: point references into the cloned subtree at the clones.
  // Both this and PublishFields read the one listing of ENGINE_FIELDS.
  virtual void RemapReferences(const CloneMap& map) { (void)map; }
  // Writes the fields worth seeing in a state dump.
  virtual void PublishFields(StateWriter& out) const { (void)out; }

 protected:
  Component() = default;
  // Copies of a component start detached and unborn: no owner, no lifecycle run yet.
  Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}
  static void ReportNotCloneable(const char* type);

  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnRemove() {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Lifecycle;

  SceneObject* object_ = nullptr;
  SceneScript* script_ = nullptr;  // this, when the component is a script
  bool enabled_ = true;
  bool created_ = false;
  bool active_ = false;
  bool begun_ = false;
  bool removed_ = false;
  bool queuedBegin_ = false;
};

// In a Fields() listing (see ENGINE_FIELDS): visits the fields its base class lists, with the
// base's own reading of them.
template <class Base, class Derived, class V>
requires std::is_base_of_v<Base, Derived>
void BaseFields(Derived& self, V& v) {
  v.VisitBase(static_cast<Base&>(self));
}

}  // namespace engine

// Declares the clone and name operations of a concrete component type.
#define ENGINE_COMPONENT(Type)                                           \
 public:                                                                 \
  const char* TypeName() const override {                                \
    return #Type;                                                        \
  }                                                                      \
  std::unique_ptr<::engine::Component> CloneComponent() const override { \
    return std::make_unique<Type>(*this);                                \
  }                                                                      \
                                                                         \
 private:

// Declares that the component lists its fields once, in `template <class V> void Fields(V& v)`,
// for both its clone and the state dump (see engine/core/ComponentFields.h); the source file
// defines the two readings with ENGINE_FIELDS_OF(Type).
#define ENGINE_FIELDS                                            \
 public:                                                         \
  void RemapReferences(const ::engine::CloneMap& map) override;  \
  void PublishFields(::engine::StateWriter& out) const override; \
                                                                 \
 private:

// Declares the name of a component that must never be copied (it owns something unique); cloning
// an object that holds one leaves it out of the copy, with a log line.
#define ENGINE_UNIQUE_COMPONENT(Type)                                    \
 public:                                                                 \
  const char* TypeName() const override {                                \
    return #Type;                                                        \
  }                                                                      \
  std::unique_ptr<::engine::Component> CloneComponent() const override { \
    ::engine::Component::ReportNotCloneable(#Type);                      \
    return nullptr;                                                      \
  }                                                                      \
                                                                         \
 private:
