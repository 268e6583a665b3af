#pragma once
// SceneManager: loads scenes by name from the registry of scene builders, additively or alone,
// synchronously (done by the next frame) or asynchronously (an operation with progress and a held
// activation), unloads them, and keeps one scene that no load or unload touches for objects that
// must survive loads.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Callback.h"
#include "engine/core/Scene.h"

namespace engine {

class Engine;
class SceneManager;

enum class LoadMode { Single, Additive };

using SceneBuilder = std::function<void(Scene&)>;

// Scene builders by name. A builder creates the scene's objects and sets their fields.
class SceneRegistry {
 public:
  void Register(std::string name, SceneBuilder builder);
  const SceneBuilder* Find(const std::string& name) const;
  bool Contains(const std::string& name) const { return Find(name) != nullptr; }
  // Every registered name, in order.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, SceneBuilder> builders_;
};

// Names a loaded scene; becomes invalid when the scene is unloaded.
class SceneHandle {
 public:
  SceneHandle() = default;
  SceneHandle(const SceneManager* manager, int id) : manager_(manager), id_(id) {}
  bool IsValid() const;
  Scene* Get() const;
  std::string Name() const;
  int Id() const { return id_; }
  bool operator==(const SceneHandle& o) const { return id_ == o.id_ && manager_ == o.manager_; }

 private:
  const SceneManager* manager_ = nullptr;
  int id_ = 0;
};

// An asynchronous scene load. While allowSceneActivation is false the load stops at 0.9.
class SceneLoadOperation : public AsyncOperation {
 public:
  bool allowSceneActivation = true;
  const std::string& SceneName() const { return sceneName_; }
  SceneHandle Handle() const { return handle_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  LoadMode mode_ = LoadMode::Additive;
  int framesLeft_ = 0;
  SceneHandle handle_;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  SceneRegistry& Registry() { return registry_; }

  // Queues a load that completes in this frame's scene phase. Returns false (and logs) when no
  // scene of that name is registered.
  [[nodiscard]] bool LoadScene(const std::string& name, LoadMode mode = LoadMode::Additive);
  // Starts a load that progresses over a few frames; nullptr when the name is unknown.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                     LoadMode mode = LoadMode::Additive);
  // Starts an unload; nullptr when the handle is not valid or names the kept scene.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(SceneHandle handle);
  // Builds a scene right now (tests and the start-up scene). Returns nullptr for an unknown name.
  Scene* LoadSceneNow(const std::string& name, LoadMode mode = LoadMode::Additive);

  // Fired after a scene is built and its objects created, with its handle and the load mode.
  Event<SceneHandle, LoadMode> sceneLoaded;

  // Loaded scenes in load order; the kept scene comes last.
  std::vector<Scene*> LoadedScenes() const;
  Scene* FindScene(int id) const;
  Scene* FindSceneByName(const std::string& name) const;
  Scene& KeptScene() { return *kept_; }
  // The first active object of that name in the loaded scenes, in scene and hierarchy order.
  SceneObject* FindActiveObject(const std::string& name) const;

  // Frames an asynchronous load spends before it reaches 0.9.
  int asyncLoadFrames = 3;

  // The frame's scene phase: finishes unloads, then loads.
  void FinishPending();
  // Unloads every scene, the kept one included (engine shutdown).
  void UnloadAll();

 private:
  Scene* Build(const std::string& name, LoadMode mode);
  void Unload(Scene& scene);

  Engine& engine_;
  SceneRegistry registry_;
  int nextId_ = 1;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> kept_;
  struct PendingLoad {
    std::string name;
    LoadMode mode;
  };
  std::vector<PendingLoad> pendingLoads_;
  std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
  struct PendingUnload {
    int sceneId;
    std::shared_ptr<AsyncOperation> operation;
  };
  std::vector<PendingUnload> pendingUnloads_;
  // An unload's freed memory waits for a frame without scene changes to go back to the system.
  bool returnFreedMemoryDue_ = false;
};

}  // namespace engine
