#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../support/TestWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/QoiCodec.h"
#include "engine/io/Resources.h"
#include "engine/render/AlphaMask.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/anim/AnimDataManager.h"
#include "game/anim/SpriteClip.h"
#include "game/boot/World.h"
#include "game/scenekit/AssetNames.h"
#include "game/scenekit/SceneAssets.h"

namespace gametest {
namespace {

using game::SceneAssets;

bool SamePixels(const engine::Texture& a, const engine::Texture& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         a.Pixels().size() == b.Pixels().size() &&
         std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin());
}

// A world that draws (into a small hidden software window): what the cache hands out there keeps
// its pixels until the backend uploads it. A world without one draws nothing, and the pictures
// let their pixels go as they are made.
game::WorldOptions Drawing(std::filesystem::path assetsRoot = {}) {
  game::WorldOptions options;
  options.assetsDir = std::move(assetsRoot);
  options.gameScenes = false;
  options.platform = game::WorldOptions::Headless{.pictures = true, .width = 64, .height = 64};
  return options;
}

// Waits (bounded) until the workers have everything of `list`.
bool WaitReady(const SceneAssets& assets, const game::ScenePictures& list) {
  // 2000 waits of 5 ms give the workers at least 10 seconds before giving up.
  for (int i = 0; i < 2000 && assets.Progress(list) < 1.0f; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Asked again after the loop, so running out of time returns false.
  return assets.Progress(list) == 1.0f;
}

TEST(SceneAssets, ASheetIsCutOnceAsTheCutterCutsItAndItsClipsLeaveItWhole) {
  TestWorld world(Drawing());
  SceneAssets& assets = SceneAssets::Of(world.Engine());
  const auto frames = assets.Sheet("sprites/runner");
  ASSERT_FALSE(frames->empty());
  EXPECT_EQ(assets.Sheet("sprites/runner"), frames) << "the same frames, not a second cut";

  const auto* resources = world.Engine().Find<engine::Resources>();
  const auto sheet = engine::ImageCodec::DecodeFile(*resources->FullPath("sprites/runner.png"));
  const auto direct =
      game::AnimDataManager::ConvertSprites(*resources, sheet, "sprites/runner.json");
  ASSERT_EQ(direct.size(), frames->size());
  for (std::size_t i = 0; i < direct.size(); ++i) {
    // A window's frames wait compressed until drawn; they come back as cut.
    engine::Texture& frame = *(*frames)[i]->GetTexture();
    if (i == 0 || (*frames)[i - 1]->GetTexture() != (*frames)[i]->GetTexture()) {
      EXPECT_TRUE(frame.IsReleased()) << i;
    }
    ASSERT_TRUE(frame.RestorePixels()) << i;
    ASSERT_TRUE(SamePixels(*direct[i]->GetTexture(), frame)) << i;
    EXPECT_EQ(direct[i]->Pivot().x, (*frames)[i]->Pivot().x) << i;
    EXPECT_EQ(direct[i]->Pivot().y, (*frames)[i]->Pivot().y) << i;
  }

  game::SpriteClip* clip = nullptr;
  world.LoadScene("Clip", [&](engine::Scene& s) {
    auto& o = s.CreateObject("clip");
    o.AddComponent<engine::SpriteRenderer>();
    clip = &o.AddComponent<game::SpriteClip>();
    clip->m_sheetFrames = frames;
  });
  EXPECT_EQ(clip->totalFrame(), static_cast<int>(frames->size()));
  clip->Object().Destroy();
  world.Frames(1);
  for (const auto& frame : *frames)
    EXPECT_FALSE(frame->GetTexture()->IsDestroyed()) << "shared frames outlive their clip";
}

TEST(SceneAssets, PicturesAndSheetFramesItHandsOutComeBackFromTheirFilesOnceLetGo) {
  TestWorld world(Drawing());
  SceneAssets& assets = SceneAssets::Of(world.Engine());
  std::vector<std::shared_ptr<engine::Texture>> textures = {assets.Texture("ui/button_close.png")};
  for (const auto& frame : *assets.Sheet("sprites/runner")) {
    // Frames of one rectangle share a texture, listed one after the other.
    if (frame->GetTexture() != textures.back())
      textures.push_back(frame->GetTexture());
  }
  ASSERT_GT(textures.size(), 2u);
  const engine::Texture::ReloadBatch batch;
  for (std::size_t i = 0; i < textures.size(); ++i) {
    SCOPED_TRACE(i);
    engine::Texture& texture = *textures[i];
    // The frames wait compressed until a backend first draws them.
    EXPECT_EQ(texture.IsReleased(), i > 0);
    ASSERT_TRUE(texture.RestorePixels());
    const engine::Texture before = texture;
    ASSERT_TRUE(texture.CanRelease()) << "a backend that holds it may let it go";
    texture.ReleasePixels();
    ASSERT_TRUE(texture.Pixels().empty());
    ASSERT_TRUE(texture.RestorePixels());
    EXPECT_TRUE(SamePixels(texture, before));
    texture.ReleasePixels();
  }
}

// Headless, nothing reads the pixels: pictures and frames hold only the mask of their drawn
// pixels, which answers presses as the pixels would, and they come back the same when asked.
TEST(SceneAssets, ARunThatDrawsNothingKeepsMasksAndThePixelsComeBackTheSame) {
  TestWorld world;
  SceneAssets& assets = SceneAssets::Of(world.Engine());
  const auto* resources = world.Engine().Find<engine::Resources>();
  const std::string picture = "ui/button_close.png";
  const auto sheet = engine::ImageCodec::DecodeFile(*resources->FullPath("sprites/runner.png"));
  const auto direct =
      game::AnimDataManager::ConvertSprites(*resources, sheet, "sprites/runner.json");

  std::vector<std::pair<std::shared_ptr<engine::Texture>, std::shared_ptr<engine::Texture>>> pairs =
      {{assets.Texture(picture), engine::ImageCodec::DecodeFile(*resources->FullPath(picture))}};
  const auto frames = assets.Sheet("sprites/runner");
  ASSERT_EQ(frames->size(), direct.size());
  for (std::size_t i = 0; i < direct.size(); ++i)
    pairs.emplace_back((*frames)[i]->GetTexture(), direct[i]->GetTexture());
  EXPECT_LT(assets.KeptBytes(), sheet->ByteSize() / 8) << "masks, not pixels, are kept";

  const engine::Texture::ReloadBatch batch;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(i);
    engine::Texture& kept = *pairs[i].first;
    const engine::Texture& fresh = *pairs[i].second;
    if (!kept.IsReleased() && kept.Pixels().empty())
      continue;  // a frame shared by two rectangles, restored already
    ASSERT_TRUE(kept.IsReleased());
    EXPECT_TRUE(kept.Pixels().empty());
    const engine::Rect whole{0.0f, 0.0f, static_cast<float>(fresh.Width()),
                             static_cast<float>(fresh.Height())};
    const auto keptMask = engine::AlphaMask::Cut(kept, whole);
    const auto freshMask = engine::AlphaMask::Cut(fresh, whole);
    ASSERT_TRUE(keptMask && freshMask);
    for (int y = 0; y < fresh.Height(); ++y)
      for (int x = 0; x < fresh.Width(); ++x)
        ASSERT_EQ(keptMask->Covers(x, y), freshMask->Covers(x, y)) << x << "," << y;
    ASSERT_TRUE(kept.RestorePixels());
    EXPECT_TRUE(SamePixels(kept, fresh));
  }
}

// A headless run that starts drawing later (pictures asked for midway) draws what it was handed
// before as a run that drew from the start does.
TEST(SceneAssets, PicturesHandedOutHeadlessAreDrawnWhenAWindowOpensLater) {
  const auto drawnFrame = [](TestWorld& world, const std::shared_ptr<engine::Texture>& texture) {
    world.LoadScene("Shown", [&](engine::Scene& s) {
      s.CreateObject("picture").AddComponent<engine::SpriteRenderer>(
          engine::Sprite::FromTexture(texture));
    });
    world.Frames(1);
    auto& renderer = world.Engine().Get<engine::Renderer>();
    engine::Texture frame(0, 0);
    EXPECT_TRUE(renderer.Backend().Capture(renderer.LastFrame(), frame));
    return frame;
  };
  const std::string picture = "ui/button_close.png";
  TestWorld late;
  const auto released = SceneAssets::Of(late.Engine()).Texture(picture);
  ASSERT_TRUE(released && released->IsReleased());
  ASSERT_NE(late.World().OpenWindow({.width = 64,
                                     .height = 64,
                                     .driver = engine::VideoDriver::Dummy,
                                     .renderer = engine::RendererKind::Software,
                                     .visibility = engine::WindowVisibility::Hidden}),
            nullptr)
      << late.World().WhyNoWindow();
  TestWorld early(Drawing());
  const auto held = SceneAssets::Of(early.Engine()).Texture(picture);
  ASSERT_TRUE(held && !held->IsReleased());

  const engine::Texture lateFrame = drawnFrame(late, released);
  const engine::Texture earlyFrame = drawnFrame(early, held);
  ASSERT_GT(earlyFrame.Width(), 0);
  EXPECT_TRUE(SamePixels(lateFrame, earlyFrame));
  const engine::Rgba middle = earlyFrame.GetPixel(32, 32);
  EXPECT_FALSE(middle == earlyFrame.GetPixel(0, 0)) << "the picture is in the middle";
}

// In a window a sheet's frames wait compressed, not uploaded ahead with the scene's pictures, and
// the frame that first draws one gets the pixels back from those bytes.
TEST(SceneAssets, AWindowsFramesWaitCompressedUntilDrawnAndDrawAsCut) {
  TestWorld world(Drawing());
  SceneAssets& assets = SceneAssets::Of(world.Engine());
  const game::ScenePictures list{{"ui/button_close.png"}, {{"sprites/runner"}}};
  ASSERT_EQ(assets.WaitUntil(list, 1.0f, 10.0), 1.0f);
  const auto ready = assets.ReadyTextures(list);
  ASSERT_EQ(ready.size(), 1u) << "the picture, none of the frames";
  EXPECT_EQ(ready[0]->name, "ui/button_close.png");

  const auto frames = assets.Sheet("sprites/runner");
  ASSERT_FALSE(frames->empty());
  const auto* resources = world.Engine().Find<engine::Resources>();
  const auto sheet = engine::ImageCodec::DecodeFile(*resources->FullPath("sprites/runner.png"));
  const auto direct =
      game::AnimDataManager::ConvertSprites(*resources, sheet, "sprites/runner.json");
  TestWorld other(Drawing());
  const auto drawnFrame = [](TestWorld& world, const std::shared_ptr<engine::Sprite>& sprite) {
    world.LoadScene("Shown", [&](engine::Scene& s) {
      s.CreateObject("frame").AddComponent<engine::SpriteRenderer>(sprite);
    });
    world.Frames(1);
    auto& renderer = world.Engine().Get<engine::Renderer>();
    engine::Texture frame(0, 0);
    EXPECT_TRUE(renderer.Backend().Capture(renderer.LastFrame(), frame));
    return frame;
  };
  const std::size_t last = frames->size() - 1;
  ASSERT_TRUE((*frames)[last]->GetTexture()->IsReleased());
  const engine::Texture kept = drawnFrame(world, (*frames)[last]);
  const engine::Texture cut = drawnFrame(other, direct[last]);
  ASSERT_GT(cut.Width(), 0);
  EXPECT_TRUE(SamePixels(kept, cut));
  bool shown = false;
  for (int y = 0; y < cut.Height() && !shown; ++y)
    for (int x = 0; x < cut.Width() && !shown; ++x)
      shown = !(cut.GetPixel(x, y) == cut.GetPixel(0, 0));
  EXPECT_TRUE(shown) << "the frame is on the picture";
}

TEST(SceneAssets, PicturesNoSceneUsesGoPastTheBudgetAndUsedOnesStay) {
  TestWorld world(Drawing());
  SceneAssets& assets = SceneAssets::Of(world.Engine());
  assets.SetBudget(0);
  const std::shared_ptr<engine::Texture> held = assets.Texture("ui/button_close.png");
  std::weak_ptr<engine::Texture> dropped = assets.Texture("ui/button_back.png");
  std::weak_ptr<const SceneAssets::SpriteList> droppedSheet = assets.Sheet("sprites/muscle_face");
  const std::shared_ptr<engine::Texture> last = assets.Texture("ui/button_replay.png");
  ASSERT_TRUE(held && last);
  EXPECT_TRUE(dropped.expired()) << "nothing used it and the budget is spent";
  EXPECT_TRUE(droppedSheet.expired());
  EXPECT_EQ(assets.KeptBytes(), held->ByteSize() + last->ByteSize());
  EXPECT_EQ(assets.Texture("ui/button_close.png"), held) << "a picture in use is kept";

  // With room to spare nothing goes, used or not.
  assets.SetBudget(SceneAssets::kDefaultBudgetBytes);
  std::weak_ptr<engine::Texture> spared = assets.Texture("ui/button_back.png");
  assets.Texture("ui/button_next.png");
  EXPECT_FALSE(spared.expired());
}

// A replay loads the list of the scene that just went: its pictures stay for it, whatever the
// budget, until a load of another list lets them go.
TEST(SceneAssets, WhatTheListBeingLoadedNamesOutlivesTheSceneThatUsedIt) {
  TestWorld world(Drawing());
  SceneAssets& assets = SceneAssets::Of(world.Engine());
  assets.SetBudget(0);
  const game::ScenePictures level{{"ui/button_close.png"}, {{"sprites/muscle_face"}}};
  const game::ScenePictures other{{"ui/button_back.png"}, {}};
  ASSERT_EQ(assets.WaitUntil(level, 1.0f, 10.0), 1.0f);
  std::weak_ptr<engine::Texture> picture = assets.Texture("ui/button_close.png");
  std::weak_ptr<const SceneAssets::SpriteList> frames = assets.Sheet("sprites/muscle_face");
  ASSERT_FALSE(picture.expired() || frames.expired());
  assets.TakeFrameLoopDecodes();

  // The scene held nothing past this point; its replay waits for the same list.
  ASSERT_EQ(assets.WaitUntil(level, 1.0f, 10.0), 1.0f);
  EXPECT_FALSE(picture.expired());
  EXPECT_FALSE(frames.expired());
  EXPECT_EQ(assets.Texture("ui/button_close.png"), picture.lock());
  EXPECT_EQ(assets.Sheet("sprites/muscle_face"), frames.lock());
  EXPECT_TRUE(assets.TakeFrameLoopDecodes().empty()) << "nothing decoded again";

  ASSERT_EQ(assets.WaitUntil(other, 1.0f, 10.0), 1.0f);
  ASSERT_NE(assets.Texture("ui/button_back.png"), nullptr);
  EXPECT_TRUE(picture.expired()) << "another list's load lets them go";
  EXPECT_TRUE(frames.expired());
}

TEST(SceneAssets, PrefetchedPicturesAreTheOnesTheFrameLoopWouldDecode) {
  TestWorld world(Drawing());
  SceneAssets& assets = SceneAssets::Of(world.Engine());
  assets.SetBudget(64u << 20);  // room for all: this is about what the workers give
  const game::ScenePictures list{{"props/bg_sky.png", "props/street.png", "props/nowhere.png"},
                                 {{"sprites/boss"}}};
  EXPECT_LT(assets.Progress(list), 1.0f);
  engine::LogCapture log;
  assets.Prefetch(list);
  ASSERT_TRUE(WaitReady(assets, list));
  const auto* resources = world.Engine().Find<engine::Resources>();
  for (const char* path : {"props/bg_sky.png", "props/street.png"}) {
    const auto taken = assets.Texture(path);
    ASSERT_NE(taken, nullptr) << path;
    EXPECT_TRUE(SamePixels(*taken, *engine::ImageCodec::DecodeFile(*resources->FullPath(path))))
        << path;
    EXPECT_EQ(taken->name, path);
  }
  EXPECT_EQ(assets.Texture("props/nowhere.png"), nullptr);
  EXPECT_TRUE(log.Contains("props/nowhere.png"));
  EXPECT_FALSE(assets.Sheet("sprites/boss")->empty());
  EXPECT_EQ(assets.Progress(list), 1.0f);
}

// The workers decode with the resources the frame loop looked up when the pictures were asked
// for: the engine's registry is the frame loop's, and a worker reading it while the frame loop adds
// a module (the map rehashing) could find no resources and call a picture that is there missing.
// Here the frame loop puts other resources (an empty folder) in the registry right after asking:
// the pictures and sheets asked for still come from where they were asked for.
TEST(SceneAssets, WhatTheWorkersReadIsLookedUpWhenThePicturesAreAskedFor) {
  const game::ScenePictures list{{"props/bg_sky.png", "props/street.png", "props/bg_court.png",
                                  "props/bg_gym.png", "props/basketball.png"},
                                 {{"sprites/boss"}, {"sprites/runner"}}};
  TestWorld world;
  SceneAssets& assets = SceneAssets::Of(world.Engine());
  engine::LogCapture log;
  assets.Prefetch(list);
  const testsupport::TempFolder elsewhere;
  world.Engine().Provide(std::make_unique<engine::Resources>(elsewhere.Path()));
  ASSERT_TRUE(WaitReady(assets, list));
  EXPECT_FALSE(log.Contains("missing from the assets"));
  for (const std::string& path : list.pictures)
    EXPECT_NE(assets.Texture(path), nullptr) << path;
  EXPECT_FALSE(assets.Sheet("sprites/boss")->empty());
  EXPECT_FALSE(assets.Sheet("sprites/runner")->empty());
}

// Where the assets hold a QOI copy beside a PNG, the copy is what is read. (Made here with other
// pixels than the PNG's, to tell which file was read; the generated copies hold the same ones.)
TEST(SceneAssets, APictureIsReadFromItsQoiCopyWhenThereIsOne) {
  testsupport::TempFolder assets;
  const auto solid = [](engine::Rgba colour) {
    auto t = engine::Texture::Create(4, 2);
    for (auto& p : t->MutablePixels())
      p = colour;
    return t;
  };
  const engine::Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
  ASSERT_TRUE(engine::ImageCodec::EncodePngFile(*solid(red), assets.Path() / "both.png"));
  ASSERT_TRUE(engine::ImageCodec::EncodePngFile(*solid(red), assets.Path() / "png_only.png"));
  std::vector<std::uint8_t> greenRows;
  for (int i = 0; i < 8; ++i)
    greenRows.insert(greenRows.end(), {green.r, green.g, green.b, green.a});
  const std::vector<std::uint8_t> qoi = engine::QoiCodec::Encode(greenRows, 4, 2);
  std::ofstream(assets.Path() / "both.qoi", std::ios::binary)
      .write(reinterpret_cast<const char*>(qoi.data()), static_cast<std::streamsize>(qoi.size()));

  TestWorld world(Drawing(assets.Path()));
  SceneAssets& cache = SceneAssets::Of(world.Engine());
  const auto both = cache.Texture("both.png");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->GetPixel(1, 1), green) << "the QOI copy is read";
  EXPECT_EQ(both->name, "both.png") << "under the name it was asked for";
  const auto pngOnly = cache.Texture("png_only.png");
  ASSERT_NE(pngOnly, nullptr);
  EXPECT_EQ(pngOnly->GetPixel(1, 1), red);
}

// A silent run only times its voices, so its sounds are read as far as their length; where a
// device plays (or is about to), they are decoded. Either way the length is the file's.
TEST(SceneAssets, SoundsAreDecodedOnlyWhereADeviceMayPlayThem) {
  TestWorld silent;
  const auto quiet = SceneAssets::Of(silent.Engine()).Sound(game::asset::SOUND_JUMP);
  ASSERT_NE(quiet, nullptr);
  EXPECT_TRUE(quiet->Samples().empty()) << "a silent run decodes no sound";

  TestWorld opening;
  // The opening has not been taken over by a frame yet, so the device is still on its way.
  opening.Engine().Add(std::make_unique<engine::AudioSystem>(
      opening.Engine(), [] { return engine::OpenedDevice{.whyNot = "held back by the test"}; }));
  ASSERT_TRUE(opening.Engine().Get<engine::AudioSystem>().IsDeviceOpening());
  const auto heard = SceneAssets::Of(opening.Engine()).Sound(game::asset::SOUND_JUMP);
  ASSERT_NE(heard, nullptr);
  EXPECT_FALSE(heard->Samples().empty()) << "a device about to play gets the samples";

  EXPECT_EQ(quiet->FrameCount(), heard->FrameCount());
  EXPECT_EQ(quiet->SampleRate(), heard->SampleRate());
  EXPECT_EQ(quiet->Channels(), heard->Channels());
}

// The desktop's assets hold both files of a track and stream the WAV; the page's carry the OGG
// Vorbis copy alone, which is what plays there under the WAV's name.
TEST(SceneAssets, MusicIsTheWavOrTheOggCopyWhereOnlyThatIsCarried) {
  testsupport::TempFolder assets;
  const std::filesystem::path real = std::filesystem::path(BOSSDASH_ASSETS_DIR) / "sounds";
  std::filesystem::create_directories(assets.Path() / "sounds");
  for (const char* file : {"music_title.wav", "music_title.ogg"})
    std::filesystem::copy_file(real / file, assets.Path() / "sounds" / file);
  std::filesystem::copy_file(real / "music_level.ogg", assets.Path() / "sounds/music_level.ogg");

  TestWorld world(assets.Path());
  SceneAssets& cache = SceneAssets::Of(world.Engine());
  const auto both = cache.Music(game::asset::SOUND_MUSIC_TITLE);
  ASSERT_NE(both, nullptr);
  EXPECT_TRUE(both->Name().ends_with("music_title.wav")) << both->Name();
  const auto copyOnly = cache.Music(game::asset::SOUND_MUSIC_LEVEL);
  ASSERT_NE(copyOnly, nullptr);
  EXPECT_TRUE(copyOnly->Name().ends_with("music_level.ogg")) << copyOnly->Name();
  EXPECT_GT(copyOnly->Length(), 10.0) << "the copy's length comes from its stream";
  EXPECT_EQ(cache.Music("sounds/none.wav"), nullptr);
}

}  // namespace
}  // namespace gametest
