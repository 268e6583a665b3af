// The loader's frames in a window: the new scene's pictures are uploaded while the bar runs, and
// a world that loads as its pictures come lets a scene in only once nothing of it is left to
// upload. Drawn by the software renderer into a hidden window (the dummy driver).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../support/TestWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "game/boot/GameScenes.h"
#include "game/boot/World.h"
#include "game/scenekit/SceneAssets.h"
#include "game/scenes/TitleScene.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/SceneLoader.h"

namespace gametest {
namespace {

game::WorldOptions Drawn(bool asReady) {
  game::WorldOptions options;
  options.platform = game::WorldOptions::Headless{.pictures = true, .width = 640, .height = 360};
  options.loadsAsReady = asReady;
  return options;
}

class LoaderFrames {
 public:
  explicit LoaderFrames(bool asReady) : world_(Drawn(asReady)) {
    world_.World().Start();
    world_.Frames(2);
  }

  engine::SdlRenderBackend& Backend() {
    return dynamic_cast<engine::SdlRenderBackend&>(
        world_.Engine().Get<engine::Renderer>().Backend());
  }
  engine::SceneManager& Scenes() { return world_.Engine().Scenes(); }
  game::Game& Controller() { return *game::App::instance()->game(); }
  int SceneId(const std::string& name) {
    const engine::Scene* scene = Scenes().FindSceneByName(name);
    return scene ? scene->Id() : -1;
  }

  // What a way from one screen to `scene` took: the frames until a new `scene` was in, and the
  // uploads the frame that built and drew it made.
  struct Way {
    int frames = 0;
    std::uint64_t uploadsOnArrival = 0;
  };
  template <class Ask>
  Way Run(const std::string& scene, Ask ask) {
    const int before = SceneId(scene);
    ask();
    Way way;
    // Frames here take no time: a load as ready may see many before its pictures are decoded.
    while (way.frames < 100000) {
      const std::uint64_t uploads = Backend().UploadCount();
      world_.Frames(1);
      ++way.frames;
      if (const int now = SceneId(scene); now != -1 && now != before) {
        way.uploadsOnArrival = Backend().UploadCount() - uploads;
        return way;
      }
    }
    ADD_FAILURE() << scene << " never came in";
    return way;
  }
  Way PlayLevel(int level) {
    return Run("Game" + std::to_string(level), [&] { AskForLevel(level); });
  }
  void AskForLevel(int level) {
    Controller().gameLevel = level;
    Controller().CreateLevel();
  }
  TestWorld& World() { return world_; }

 private:
  TestWorld world_;
};

// Every picture the level shows is uploaded by the frame the level comes in: that frame builds
// and draws it and uploads nothing. A level asked for again finds its pictures kept and
// uploaded, and comes in on the next frame.
TEST(SceneLoaderAsReady, ASceneComesInOnceItsPicturesAreUploadedAndNoSooner) {
  for (int level : {0, 2}) {
    SCOPED_TRACE(level);
    LoaderFrames run(true);
    ASSERT_NE(run.SceneId(game::TITLE_SCENE), -1) << "the first title comes at once";
    const LoaderFrames::Way first = run.PlayLevel(level);
    EXPECT_EQ(first.uploadsOnArrival, 0u);
    EXPECT_GT(first.frames, 1);
    const LoaderFrames::Way again = run.PlayLevel(level);
    EXPECT_EQ(again.frames, 1);
    EXPECT_EQ(again.uploadsOnArrival, 0u);

    // The title after a level waits behind a full bar in the same way.
    game::SceneLoader& loader = *game::App::instance()->sceneLoader();
    const LoaderFrames::Way back = run.Run(game::TITLE_SCENE, [&] { loader.Load("UI"); });
    EXPECT_EQ(back.uploadsOnArrival, 0u);
    EXPECT_FALSE(loader.Object().ActiveSelf()) << "overlay left up";
  }
}

// The frame that first shows the overlay draws and sends the whole window: a load as ready hands
// it no picture, even with all of them decoded, and starts on the frame after it. A press asks in
// a frame's update, and that frame shows the overlay; a load asked for between frames is shown by
// the next.
TEST(SceneLoaderAsReady, TheFrameThatFirstShowsTheOverlayUploadsNothingAhead) {
  struct Case {
    const char* what;
    bool inFrame;
  };
  for (const Case& c : {Case{"asked between frames", false}, Case{"asked in a frame", true}}) {
    SCOPED_TRACE(c.what);
    LoaderFrames run(true);
    // The title again behind the overlay, so that the overlay's own pictures are uploaded and
    // what is counted below is the level's.
    game::SceneLoader& loader = *game::App::instance()->sceneLoader();
    run.Run(game::TITLE_SCENE, [&] { loader.Load("UI"); });
    game::SceneAssets& assets = game::SceneAssets::Of(run.World().Engine());
    const game::ScenePictures pictures = game::PicturesOf("Game2");
    assets.Prefetch(pictures);
    ASSERT_EQ(assets.WaitUntil(pictures, 1.0f, 10.0), 1.0f);

    if (c.inFrame)
      run.World().Engine().Post([&] { run.AskForLevel(2); });
    else
      run.AskForLevel(2);
    const std::uint64_t before = run.Backend().UploadCount();
    run.World().Frames(1);
    const std::uint64_t first = run.Backend().UploadCount();
    run.World().Frames(1);
    EXPECT_EQ(first, before) << "the frame that first showed the overlay uploaded";
    EXPECT_GT(run.Backend().UploadCount(), first) << "the frame after it uploaded nothing";
  }
}

// Where frames are counted, a load takes the same frames whatever is ready: a level asked for
// again, with everything kept and uploaded, comes in on the frame the first one did; a load at
// once comes in on its first frame.
TEST(SceneLoaderFrameExact, ALoadTakesTheSameFramesWhateverIsReady) {
  LoaderFrames run(false);
  const LoaderFrames::Way first = run.PlayLevel(0);
  const LoaderFrames::Way again = run.PlayLevel(0);
  EXPECT_EQ(again.frames, first.frames);
  game::SceneLoader& loader = *game::App::instance()->sceneLoader();
  EXPECT_EQ(run.Run(game::TITLE_SCENE, [&] { loader.Load("UI"); }).frames, 1);
}

}  // namespace
}  // namespace gametest
