#pragma once
// SceneScript: the base of every game script. The engine calls its hooks in this order:
//   OnCreate     once, the first time the object is active in the hierarchy (a scene load runs
//                every OnCreate and OnActivate of the scene before any OnBegin of it);
//   OnActivate   after OnCreate and at every later activation of the object or the script;
//   OnBegin      once, before the first FixedTick or Tick;
//   FixedTick    once per fixed step (0.02 s of scaled time), before the physics step;
//   Tick         once per rendered frame, in scene and hierarchy order;
//   OnDeactivate at every deactivation and before removal;
//   OnRemove     when the object is destroyed (after OnDeactivate).
// Physics and the application add OnOverlapBegin, OnContactBegin and OnAppSuspend.

#include "engine/core/Component.h"
#include "engine/core/TimedTask.h"

namespace engine {

class Collider2D;
struct Contact2D;
class Time;
class Random;
class Pointer;

class SceneScript : public Component {
 public:
  ~SceneScript() override;

  // Starts a routine owned by this script; its first step runs before this returns. A script
  // whose object is not active cannot start tasks (logged, nothing runs).
  TaskHandle StartTask(TimedTask task);
  void StopTask(TaskHandle handle);
  void StopAllTasks();
  bool IsTaskRunning(TaskHandle handle) const;

  // Shorthands for the engine this script runs in.
  const Time& GetTime() const;
  float DeltaTime() const;
  Random& GetRandom() const;
  Pointer& GetPointer() const;

  virtual void OnOverlapBegin(Collider2D& other) { (void)other; }
  virtual void OnContactBegin(const Contact2D& contact) { (void)contact; }
  // `paused` is true when the application goes to the background, false when it returns.
  virtual void OnAppSuspend(bool paused) { (void)paused; }

 protected:
  SceneScript() = default;
  SceneScript(const SceneScript&) = default;

  virtual void OnBegin() {}
  virtual void Tick() {}
  virtual void FixedTick() {}

 private:
  friend class Engine;
  friend class Lifecycle;
};

}  // namespace engine
