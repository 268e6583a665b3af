#pragma once
// SceneLoader: keeps exactly one content scene over the start-up scene. Every load first unloads
// the content scene loaded before; while a load runs, the loader's overlay with its progress bar
// shows. The loader's object is the overlay: it is active only while a load is in progress.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneScript.h"

namespace game {

struct ScenePictures;
class UILoader;

class SceneLoader : public engine::SceneScript {
  ENGINE_COMPONENT(SceneLoader)
  ENGINE_FIELDS
 public:
  // Both loads do nothing but log a line for a name no scene is registered under.
  // Loads `sceneName` additively and synchronously, the overlay at full progress until it is in.
  void Load(const std::string& sceneName);
  // Loads `sceneName` asynchronously, the bar following the progress.
  void LoadAsync(const std::string& sceneName, engine::LoadMode mode);

  // Scene field: the progress bar.
  engine::Ref<UILoader> loaderUI;
  // The pictures a scene is built from, by its name: the scene table's, handed in by whoever
  // builds the loader (the floor knows no scene). They are decoded on the workers while the bar
  // runs; without it the bar follows the load alone.
  ScenePictures (*picturesOf)(const std::string& sceneName) = nullptr;
  // The content scene loaded last.
  engine::SceneHandle curScene;
  // The asynchronous load in progress.
  std::shared_ptr<engine::SceneLoadOperation> ao;

  template <class V>
  void Fields(V& v) {
    v("curScene", curScene.Name());
    v("loading", ao != nullptr);
    v("loaderUI", loaderUI);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  bool IsKnown(const std::string& sceneName) const;
  void Unload();
  void ShowOverlay(bool shown);
  engine::TimedTask LoadingTask(std::string sceneName, engine::LoadMode mode);
  void OnAsyncComplete(engine::AsyncOperation& operation);
  void SceneLoaded(engine::SceneHandle scene, engine::LoadMode mode);
};

}  // namespace game
