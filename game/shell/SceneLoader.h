#pragma once
// SceneLoader: keeps exactly one content scene over the start-up scene. Every load first unloads
// the content scene loaded before; while a load runs, the loader's overlay with its progress bar
// shows. The loader's object is the overlay: it is active only while a load is in progress.
//
// While the bar runs, the new scene's pictures are decoded on the workers and, as they are ready,
// handed to the drawing backend within a budget a frame, so the frame that builds the scene
// neither decodes nor uploads them all at once.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneScript.h"

namespace engine {
class Texture;
}

namespace game {

struct ScenePictures;
class UILoader;

class SceneLoader : public engine::SceneScript {
  ENGINE_COMPONENT(SceneLoader)
  ENGINE_FIELDS
 public:
  // Provided to a world whose loads take the frames their pictures need (a player's window,
  // where nothing counts frames): a scene comes in as soon as its pictures are decoded and
  // uploaded, not after a fixed count of frames, and a load at once that replaces a scene on
  // screen waits for them the same way, behind a full bar. Without it every load takes the same
  // frames on every run, so that scripts, recordings and runs without a window stay alike.
  struct LoadsAsReady {};
  // How long a load as ready waits at most before it lets the scene in with whatever is missing
  // (a slow disk, a loaded machine): the frame that builds it then finishes the rest.
  static constexpr double MAX_SECONDS_AS_READY = 1.0;
  // Time a loading frame spends at most handing pictures to the drawing backend.
  static constexpr double UPLOAD_BUDGET_SECONDS = 0.008;
  // In a load as ready, the frame that first shows the overlay draws and sends the whole window
  // and hands nothing over; the first frame after it spends at most this, each one after that
  // this much more, up to the budget above. A frame is shown a frame period after the one before
  // plus what it does beyond that one, so none may do much more than the frame before it.
  static constexpr double UPLOAD_STEP_SECONDS = 0.0025;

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
  // `fullBar`: a load at once that waits for its pictures, which shows no progress.
  engine::TimedTask LoadingTask(std::string sceneName, engine::LoadMode mode, bool fullBar);
  // Hands the backend what of `textures` it was not handed this load (`handed`), until
  // `budgetSeconds` are spent. Returns how many of them it uploaded now; `allHanded` says whether
  // every one of them has been handed by now.
  int UploadAhead(const std::vector<std::shared_ptr<engine::Texture>>& textures,
                  std::set<const engine::Texture*>& handed, double budgetSeconds, bool& allHanded);
  // Whether drawing every one of `textures` would upload nothing.
  bool AllUploaded(const std::vector<std::shared_ptr<engine::Texture>>& textures);
  void OnAsyncComplete(engine::AsyncOperation& operation);
  void SceneLoaded(engine::SceneHandle scene, engine::LoadMode mode);
};

}  // namespace game
