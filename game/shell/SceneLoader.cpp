#include "game/shell/SceneLoader.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StateWriter.h"
#include "game/shell/UILoader.h"

namespace game {

using SceneLoadedCallback = engine::Callback<void(engine::SceneHandle, engine::LoadMode)>;
using CompletionCallback = engine::Callback<void(engine::AsyncOperation&)>;

void SceneLoader::OnActivate() {
  GetEngine().Scenes().sceneLoaded.Add(SceneLoadedCallback::Bind<&SceneLoader::SceneLoaded>(this));
}

void SceneLoader::OnDeactivate() {
  GetEngine().Scenes().sceneLoaded.Remove(
      SceneLoadedCallback::Bind<&SceneLoader::SceneLoaded>(this));
}

void SceneLoader::ShowOverlay(bool shown) {
  Object().SetActive(shown);
  if (UILoader* ui = loaderUI.Get())
    ui->Object().SetActive(shown);
}

bool SceneLoader::IsKnown(const std::string& sceneName) const {
  // Checked before anything changes: an unknown name must neither take the current scene away
  // nor leave the overlay up with nothing to wait for.
  if (GetEngine().Scenes().Registry().Contains(sceneName))
    return true;
  engine::Log::Error("SceneLoader: there is no scene named '" + sceneName +
                     "'; the current scene stays");
  return false;
}

void SceneLoader::Load(const std::string& sceneName) {
  if (!IsKnown(sceneName))
    return;
  Unload();
  GetEngine().Scenes().LoadScene(sceneName, engine::LoadMode::Additive);
  ShowOverlay(true);
  if (UILoader* ui = loaderUI.Get())
    ui->SetProgress(1.0f);
}

void SceneLoader::LoadAsync(const std::string& sceneName, engine::LoadMode mode) {
  if (!IsKnown(sceneName))
    return;
  Unload();
  ShowOverlay(true);
  if (UILoader* ui = loaderUI.Get())
    ui->SetProgress(0.0f);
  StartTask(LoadingTask(sceneName, mode));
}

engine::TimedTask SceneLoader::LoadingTask(std::string sceneName, engine::LoadMode mode) {
  ao = GetEngine().Scenes().LoadSceneAsync(sceneName, mode);
  if (!ao)
    co_return;
  ao->completed.Add(CompletionCallback::Bind<&SceneLoader::OnAsyncComplete>(this));
  ao->allowSceneActivation = false;
  // Keep the operation alive in this frame even if the completion clears the field.
  const std::shared_ptr<engine::SceneLoadOperation> operation = ao;
  while (!operation->IsDone()) {
    float p = operation->Progress();
    if (p >= 0.9f) {
      operation->allowSceneActivation = true;
      p = 1.0f;
    }
    if (UILoader* ui = loaderUI.Get())
      ui->SetProgress(p);
    co_await engine::NextFrame();
  }
}

void SceneLoader::OnAsyncComplete(engine::AsyncOperation& operation) {
  ShowOverlay(false);
  operation.completed.Remove(CompletionCallback::Bind<&SceneLoader::OnAsyncComplete>(this));
  ao.reset();
}

void SceneLoader::SceneLoaded(engine::SceneHandle scene, engine::LoadMode) {
  curScene = scene;
  ShowOverlay(false);
}

void SceneLoader::Unload() {
  if (curScene.IsValid())
    GetEngine().Scenes().UnloadSceneAsync(curScene);
}

void SceneLoader::RemapReferences(const engine::CloneMap& map) {
  map.Remap(loaderUI);
}

void SceneLoader::PublishFields(engine::StateWriter& out) const {
  out.Field("curScene", curScene.Name());
  out.Field("loading", ao != nullptr);
}

}  // namespace game
