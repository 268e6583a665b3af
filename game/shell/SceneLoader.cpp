#include "game/shell/SceneLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "engine/core/Assert.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "game/scenekit/SceneAssets.h"
#include "game/shell/UILoader.h"

namespace game {
namespace {

// A loading frame waits at most this long for its share of the decoding. In a window the frame
// pacer may already have slept most of a sixtieth before the step starts (the frame before was
// quick), so the wait and the frame's own work must stay within about one frame for the time
// between two shown frames to stay under two. The last frame waits for whatever is left (a slow
// disk, a loaded machine).
constexpr double FRAME_WAIT_SECONDS = 0.012;
constexpr double LAST_FRAME_WAIT_SECONDS = 10.0;

}  // namespace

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
  // With nothing on screen yet (the title at start) the scene comes at once whatever it costs:
  // there is no picture to keep moving.
  if (GetEngine().Find<LoadsAsReady>() && curScene.IsValid()) {
    Unload();
    ShowOverlay(true);
    if (UILoader* ui = loaderUI.Get())
      ui->SetProgress(1.0f);
    StartTask(LoadingTask(sceneName, engine::LoadMode::Additive, true));
    return;
  }
  Unload();
  const bool queued = GetEngine().Scenes().LoadScene(sceneName, engine::LoadMode::Additive);
  ENGINE_ASSERT(queued, "a scene the registry knows is always queued");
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
  StartTask(LoadingTask(sceneName, mode, false));
}

int SceneLoader::UploadAhead(const std::vector<std::shared_ptr<engine::Texture>>& textures,
                             std::set<const engine::Texture*>& handed, double budgetSeconds,
                             bool& allHanded) {
  allHanded = true;
  auto* renderer = GetEngine().Find<engine::Renderer>();
  if (!renderer)
    return 0;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  int uploaded = 0;
  for (const auto& texture : textures) {
    if (handed.count(texture.get()))
      continue;
    if (std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) {
      allHanded = false;
      break;
    }
    // One that cannot be uploaded now is not tried again here: the frame that draws it does.
    if (renderer->Backend().UploadAhead(texture))
      ++uploaded;
    handed.insert(texture.get());
  }
  return uploaded;
}

bool SceneLoader::AllUploaded(const std::vector<std::shared_ptr<engine::Texture>>& textures) {
  auto* renderer = GetEngine().Find<engine::Renderer>();
  return !renderer || std::all_of(textures.begin(), textures.end(), [&](const auto& texture) {
    return renderer->Backend().IsUploaded(*texture);
  });
}

engine::TimedTask SceneLoader::LoadingTask(std::string sceneName, engine::LoadMode mode,
                                           bool fullBar) {
  ao = GetEngine().Scenes().LoadSceneAsync(sceneName, mode);
  if (!ao)
    co_return;
  ao->completed.Add(CompletionCallback::Bind<&SceneLoader::OnAsyncComplete>(this));
  ao->allowSceneActivation = false;
  // Keep the operation alive in this frame even if the completion clears the field.
  const std::shared_ptr<engine::SceneLoadOperation> operation = ao;
  SceneAssets& assets = SceneAssets::Of(GetEngine());
  const ScenePictures pictures = picturesOf ? picturesOf(sceneName) : ScenePictures{};
  const bool asReady = GetEngine().Find<LoadsAsReady>() != nullptr;
  const auto asked = std::chrono::steady_clock::now();
  // The overlay is first drawn at the end of this frame when asked for inside one (a press), else
  // at the end of the next.
  const std::uint64_t firstShown =
      GetEngine().GetTime().FrameCount() + (GetEngine().InFrame() ? 0 : 1);
  int handingFrames = 0;
  std::set<const engine::Texture*> handed;
  for (int frame = 0; !operation->IsDone(); ++frame) {
    // The bar starts empty on the frame of the request, and the decoding starts then: the
    // workers get that whole frame too, so the frame that lets the scene in seldom waits. The
    // scene before goes at the end of this frame and its pictures with the next frame's wait,
    // and with them their uploads, before any of the new scene's is made.
    float p = 0.0f;
    bool last = false;
    if (frame == 0) {
      assets.Prefetch(pictures);
    } else if (asReady) {
      // Nothing is waited for: the scene comes in on the first frame that finds all of its
      // pictures decoded and uploaded, so that frame builds and draws it and uploads nothing.
      const float ready = assets.WaitUntil(pictures, 1.0f, 0.0);
      bool allHanded = false;
      int uploaded = 0;
      if (GetEngine().GetTime().FrameCount() > firstShown) {
        const double budget =
            std::min(UPLOAD_BUDGET_SECONDS, UPLOAD_STEP_SECONDS * ++handingFrames);
        uploaded = UploadAhead(assets.ReadyTextures(pictures), handed, budget, allHanded);
      } else {
        // A scene whose pictures are all uploaded already (asked for again) still comes in now.
        allHanded = AllUploaded(assets.ReadyTextures(pictures));
      }
      last = (ready >= 1.0f && allHanded && uploaded == 0) ||
             std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count() >=
                 MAX_SECONDS_AS_READY;
      p = 0.9f * ready;
    } else {
      // The load takes the same frames every time (runs with the same seed and input stay
      // alike); each frame waits for its share of the decoding, so none carries it all, and the
      // bar shows the pictures ready. The frame that lets the scene in waits for the rest.
      const float frames = operation->Progress() / 0.9f;
      last = frames >= 1.0f;
      p = 0.9f * assets.WaitUntil(pictures, std::min(frames, 1.0f),
                                  last ? LAST_FRAME_WAIT_SECONDS : FRAME_WAIT_SECONDS);
      bool allHanded = false;
      UploadAhead(assets.ReadyTextures(pictures), handed, UPLOAD_BUDGET_SECONDS, allHanded);
    }
    if (last) {
      operation->allowSceneActivation = true;
      p = 1.0f;
    }
    if (UILoader* ui = loaderUI.Get())
      ui->SetProgress(fullBar ? 1.0f : p);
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

ENGINE_FIELDS_OF(SceneLoader)

}  // namespace game
