/*
 * Passes changes of a component's enabled flag on to the lifecycle, and reaches the transform and
 * engine through the owning object.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Needs an owner: object_ is still null on a fresh copy.
Transform& Component::GetTransform() const {
  return object_->GetTransform();
}

Engine& Component::GetEngine() const {
  return object_->GetEngine();
}

void Component::ReportNotCloneable(const char* type) {
  Log::Error(std::string("a ") + type + " cannot be cloned; the copy goes without it");
}

bool Component::IsActiveAndEnabled() const {
  return object_ && enabled_ && !removed_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled)
    return;
  // Stored before the lifecycle call, so hooks run from it already read the new value.
  enabled_ = enabled;
  if (!object_ || !created_)
    return;
  if (enabled) {
    Lifecycle::ActivateComponent(*this);
  } else {
    Lifecycle::DeactivateComponent(*this, Lifecycle::Cause::ComponentDisabled);
  }
}

}  // namespace engine
