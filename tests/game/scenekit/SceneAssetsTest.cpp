#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "../support/TestWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/QoiCodec.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/anim/AnimDataManager.h"
#include "game/anim/SpriteClip.h"
#include "game/scenekit/AssetNames.h"
#include "game/scenekit/SceneAssets.h"

namespace gametest {
namespace {

using game::SceneAssets;

bool SamePixels(const engine::Texture& a, const engine::Texture& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin());
}

// Waits (bounded) until the workers have everything of `list`.
bool WaitReady(const SceneAssets& assets, const game::ScenePictures& list) {
  for (int i = 0; i < 2000 && assets.Progress(list) < 1.0f; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return assets.Progress(list) == 1.0f;
}

TEST(SceneAssets, ASheetIsCutOnceAsTheCutterCutsItAndItsClipsLeaveItWhole) {
  TestWorld world;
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
    ASSERT_TRUE(SamePixels(*direct[i]->GetTexture(), *(*frames)[i]->GetTexture())) << i;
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
  TestWorld world;
  SceneAssets& assets = SceneAssets::Of(world.Engine());
  std::vector<std::shared_ptr<engine::Texture>> textures = {assets.Texture("ui/button_close.png")};
  for (const auto& frame : *assets.Sheet("sprites/runner"))
    textures.push_back(frame->GetTexture());
  ASSERT_GT(textures.size(), 2u);
  // The frames share one decoding of their sheet, as a backend's lost uploads do.
  const engine::Texture::ReloadBatch batch;
  for (std::size_t i = 0; i < textures.size(); ++i) {
    SCOPED_TRACE(i);
    engine::Texture& texture = *textures[i];
    if (texture.IsReleased())
      continue;  // a frame shared by two rectangles, done already
    const engine::Texture before = texture;
    ASSERT_TRUE(texture.CanRelease()) << "a backend that holds it may let it go";
    texture.ReleasePixels();
    ASSERT_TRUE(texture.Pixels().empty());
    ASSERT_TRUE(texture.RestorePixels());
    EXPECT_TRUE(SamePixels(texture, before));
    texture.ReleasePixels();
  }
}

TEST(SceneAssets, PicturesNoSceneUsesGoPastTheBudgetAndUsedOnesStay) {
  TestWorld world;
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

TEST(SceneAssets, PrefetchedPicturesAreTheOnesTheFrameLoopWouldDecode) {
  TestWorld world;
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

  TestWorld world(assets.Path());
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

}  // namespace
}  // namespace gametest
