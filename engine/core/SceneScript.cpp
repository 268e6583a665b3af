/*
 * Passes a script's requests on to its engine's task scheduler, clock, random source and pointer.
 * Tasks are filed under the script's address, so a script can stop all of its own without keeping
 * their handles.
 */
#include "engine/core/SceneScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

SceneScript::~SceneScript() = default;

TaskHandle SceneScript::StartTask(TimedTask task) {
  if (!IsCreated() || !Object().ActiveInHierarchy() || Object().IsDestroyPending()) {
    Log::Warning(std::string("a task of ") + TypeName() + " on '" + Object().Path() +
                 "' was not started: the object is not active");
    // The refused task is destroyed with the parameter; its coroutine starts suspended, so none of
    // its body has run.
    return {};
  }
  return GetEngine().Tasks().Start(static_cast<const Component*>(this), std::move(task));
}

void SceneScript::StopTask(TaskHandle handle) {
  if (handle)
    GetEngine().Tasks().Stop(handle);
}

void SceneScript::StopAllTasks() {
  // Owners are compared as raw addresses, so this cast must match the one in StartTask.
  GetEngine().Tasks().StopOwnedBy(static_cast<const Component*>(this));
}

bool SceneScript::IsTaskRunning(TaskHandle handle) const {
  return handle && GetEngine().Tasks().IsRunning(handle);
}

const Time& SceneScript::GetTime() const {
  return GetEngine().GetTime();
}
float SceneScript::DeltaTime() const {
  return GetEngine().GetTime().DeltaTime();
}
Random& SceneScript::GetRandom() const {
  return GetEngine().GetRandom();
}
Pointer& SceneScript::GetPointer() const {
  return GetEngine().GetPointer();
}

}  // namespace engine
