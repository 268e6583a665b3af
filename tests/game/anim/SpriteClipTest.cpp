#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TestWorld.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "game/anim/AnimDataManager.h"
#include "game/anim/SpriteClip.h"

namespace gametest {
namespace {

using game::AnimDataManager;
using game::SpriteClip;

// An atlas of `count` frames, each 8 x 8 pixels, side by side, untrimmed; frame i is filled with
// the grey value 10 * (i + 1) so a test can tell which one is shown.
std::string StripJson(int count) {
  std::string json = "{\"frames\": [";
  for (int i = 0; i < count; ++i) {
    if (i)
      json += ",";
    const std::string x = std::to_string(i * 8);
    json += "{\"frame\": {\"x\": " + x +
            ", \"y\": 0, \"w\": 8, \"h\": 8}, \"rotated\": false, \"trimmed\": false,"
            " \"spriteSourceSize\": {\"x\": 0, \"y\": 0, \"w\": 8, \"h\": 8},"
            " \"sourceSize\": {\"w\": 8, \"h\": 8}}";
  }
  return json + "], \"meta\": {\"ignored\": true}}";
}

std::shared_ptr<engine::Texture> StripAtlas(int count) {
  auto atlas = engine::Texture::Create(8 * count, 8);
  for (int i = 0; i < count; ++i) {
    // The value fits a byte only up to 25 frames: frame 24 gives 250, while frame 25 would give
    // 260 and wrap to 4. Tests with longer strips must compare curFrame() instead of the colour.
    const auto v = static_cast<std::uint8_t>(10 * (i + 1));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x)
        atlas->SetPixel(i * 8 + x, y, {v, v, v, 255});
    }
  }
  return atlas;
}

class SpriteClipTest : public ::testing::Test {
 protected:
  SpriteClipTest() : world(std::filesystem::path()) {}

  // The clip type is a parameter so that a test can put in a subclass with its own step hook. The
  // description and the atlas are made from the same frame count, and the fields are filled in
  // inside the scene callback, before LoadScene returns. The file name is fixed, so a second call
  // in one test overwrites the first description.
  template <typename Clip = SpriteClip>
  Clip& MakeClip(int frames, bool loop, int fps = 30) {
    world.WriteResource("strip.json", StripJson(frames));
    atlas = StripAtlas(frames);
    Clip* made = nullptr;
    world.LoadScene("Clip", [&](engine::Scene& s) {
      auto& o = s.CreateObject("clip");
      o.AddComponent<engine::SpriteRenderer>();
      auto& clip = o.AddComponent<Clip>();
      clip.m_textureAtlas = atlas;
      clip.m_atlasJsonPath = "strip.json";
      clip.m_fps = fps;
      clip.isLoop = loop;
      made = &clip;
    });
    return *made;
  }
  void SetUp() override {
    world.Engine().Provide(std::make_unique<engine::Resources>(world.ResourceDir()));
  }
  // The grey value of the picture on the renderer, or -1 with none.
  int Shown(SpriteClip& clip) {
    auto* r = clip.Object().GetComponent<engine::SpriteRenderer>();
    if (!r->sprite || !r->sprite->GetTexture())
      return -1;
    // Turns the colour back into a frame index: frame 2 is filled with 30, and 30 / 10 - 1 = 2.
    return r->sprite->GetTexture()->GetPixel(0, 0).r / 10 - 1;
  }

  TestWorld world;
  std::shared_ptr<engine::Texture> atlas;
};

TEST_F(SpriteClipTest, LoopingClipHoldsTheLastFrameForTwoSteps) {
  SpriteClip& clip = MakeClip(3, true);
  clip.GotoAndPlay(0);
  std::vector<int> shown{Shown(clip)};
  for (int i = 0; i < 8; ++i) {
    world.Frames(1, 1.0 / 30.0);
    shown.push_back(Shown(clip));
  }
  // The first 0 is read right after the jump and the second after the step that only ends the
  // jump's hold. From there the clip goes 1, 2, holds 2 once more and wraps to 0, so three frames
  // take four steps a round.
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 2, 2, 0, 1, 2, 2}));
}

TEST_F(SpriteClipTest, NonLoopingClipStaysOnItsLastFrame) {
  SpriteClip& clip = MakeClip(3, false);
  clip.GotoAndPlay(0);
  // Ten steps are far more than the three needed to reach frame 2 (one hold, two advances), so a
  // clip that wrapped or ran past the end would be caught.
  world.Frames(10, 1.0 / 30.0);
  EXPECT_EQ(Shown(clip), 2);
  EXPECT_EQ(clip.curFrame(), 2);
}

TEST_F(SpriteClipTest, GotoClampsIntoTheFramesAndPauses) {
  SpriteClip& clip = MakeClip(10, true);
  clip.GotoAndStop(-5);
  EXPECT_EQ(Shown(clip), 0);
  clip.GotoAndStop(99);
  EXPECT_EQ(Shown(clip), 9);
  EXPECT_TRUE(clip.isPaused());
  // Each rendered frame lasts a full step, so a clock still running would have moved the clip off
  // frame 9.
  world.Frames(5, 1.0 / 30.0);
  EXPECT_EQ(clip.curFrame(), 9);
}

TEST_F(SpriteClipTest, AtMostOneStepPerRenderedFrame) {
  SpriteClip& clip = MakeClip(10, true, 30);
  clip.GotoAndPlay(0);
  world.Frames(1, 0.1);  // the jump's step: shown for a full step
  // Each 0.1 s frame spans three steps of 1/30 s. Catching up would put the clip on frame 9; with
  // one step per rendered frame it is on 3.
  world.Frames(3, 0.1);
  EXPECT_EQ(clip.curFrame(), 3);
}

TEST_F(SpriteClipTest, PlayPauseStopAndStepsWrapAroundTheFrames) {
  SpriteClip& clip = MakeClip(4, true);
  // Starting on the last frame makes both wraps reachable by single steps: 3 to 0 forwards, then 0
  // to 3 and 3 to 2 backwards.
  clip.GotoAndStop(3);
  clip.NextFrame();
  EXPECT_EQ(clip.curFrame(), 0) << "next after the last wraps to the first";
  EXPECT_EQ(Shown(clip), 0);
  clip.PrevFrame();
  EXPECT_EQ(clip.curFrame(), 3) << "previous before the first wraps to the last";
  EXPECT_EQ(Shown(clip), 3);
  clip.PrevFrame();
  EXPECT_EQ(Shown(clip), 2);
  EXPECT_TRUE(clip.isPaused()) << "stepping by hand does not start the clock";
  world.Frames(3, 1.0 / 30.0);
  EXPECT_EQ(clip.curFrame(), 2);

  clip.Play();
  EXPECT_FALSE(clip.isPaused());
  world.Frames(2, 1.0 / 30.0);  // the step after PrevFrame holds its frame, the next advances
  EXPECT_EQ(clip.curFrame(), 3);
  clip.Pause();
  world.Frames(3, 1.0 / 30.0);
  EXPECT_EQ(clip.curFrame(), 3) << "paused, the clock stands";
  EXPECT_EQ(Shown(clip), 3);
  clip.Stop();
  EXPECT_TRUE(clip.isPaused());
  EXPECT_EQ(clip.curFrame(), 0);
  EXPECT_EQ(Shown(clip), 0);
  world.Frames(3, 1.0 / 30.0);
  EXPECT_EQ(clip.curFrame(), 0);
}

// At 30 steps per second, rendered frames of 0.02 s reach a step every second frame, 0.04 s, and
// the 0.0067 s over it are dropped: 25 steps a second, not 30.
TEST_F(SpriteClipTest, TimeBeyondAStepIsDropped) {
  // The strip is long enough that a clip without looping does not reach its end. Had the leftover
  // time been kept, 1.2 s would hold 36 steps and the clip would be near frame 35, so 29 tells the
  // two ways of counting apart.
  SpriteClip& clip = MakeClip(100, false, 30);
  clip.GotoAndPlay(0);
  world.Frames(60, 0.02);
  // 30 steps in 1.2 s; the first only ends the jump's hold.
  EXPECT_EQ(clip.curFrame(), 29);
}

// A clip that counts its clock steps.
class CountingClip : public SpriteClip {
  ENGINE_COMPONENT(CountingClip)
 public:
  int steps = 0;
  std::vector<int> framesAtStep;

 protected:
  void EnterFrame() override {
    ++steps;
    framesAtStep.push_back(curFrame());
  }
};

TEST_F(SpriteClipTest, TheStepHookRunsAlsoOnTheStepThatHoldsTheFrame) {
  // At 10 steps per second one rendered frame of 0.1 s is exactly one step, which lets the hook
  // calls be counted frame by frame.
  auto& clip = MakeClip<CountingClip>(5, true, 10);
  clip.GotoAndPlay(2);
  world.Frames(1, 0.1);
  EXPECT_EQ(clip.steps, 1) << "the step after the jump holds frame 2 but still calls the hook";
  EXPECT_EQ(clip.curFrame(), 2);
  world.Frames(1, 0.1);
  EXPECT_EQ(clip.steps, 2);
  EXPECT_EQ(clip.curFrame(), 3);
  // Two steps ran and both saw frame 2: the first held it, the second recorded it before moving on
  // to 3.
  EXPECT_EQ(clip.framesAtStep, (std::vector<int>{2, 2})) << "the hook runs before the advance";
  world.Frames(1, 0.05);
  EXPECT_EQ(clip.steps, 2) << "no step before the interval has passed";
  clip.Pause();
  world.Frames(3, 0.1);
  EXPECT_EQ(clip.steps, 2) << "no steps while paused";
}

TEST_F(SpriteClipTest, FpsBelowOneBecomesOne) {
  // The rate takes two ways in, the field set while the scene is built and the setter called
  // later. Both must end at 1, since a rate of 0 would leave the step length undefined.
  SpriteClip& clip = MakeClip(3, true, 0);
  EXPECT_EQ(clip.fps(), 1);
  clip.SetFps(-4);
  EXPECT_EQ(clip.fps(), 1);
}

TEST_F(SpriteClipTest, RemovalFreesTheFrameTextures) {
  SpriteClip& clip = MakeClip(3, true);
  clip.GotoAndStop(1);
  // Taken before Destroy, because the renderer goes away with the object and the texture could not
  // be reached through it afterwards.
  auto shownTexture = clip.Object().GetComponent<engine::SpriteRenderer>()->sprite->GetTexture();
  clip.Object().Destroy();
  world.Frames(1);
  EXPECT_TRUE(shownTexture->IsDestroyed());
  EXPECT_FALSE(atlas->IsDestroyed()) << "the atlas belongs to the scene, not the clip";
}

TEST(AnimDataManager, CopiesTheBlockCountedFromTheBottomAndComputesPivots) {
  // A 256-pixel-high atlas with one frame at x 10, y 20 (from the top), 30 x 40.
  auto atlas = engine::Texture::Create(64, 256);
  // Red holds the column and green the row, so a copied pixel tells where in the atlas it came
  // from. Both fit a byte, as the largest row is 255.
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 64; ++x) {
      atlas->SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    }
  }
  TestWorld world;
  world.WriteResource("one.json",
                      "{\"frames\":[{\"frame\":{\"x\":10,\"y\":20,\"w\":30,\"h\":40},"
                      "\"spriteSourceSize\":{\"x\":0,\"y\":0,\"w\":30,\"h\":40}}]}");
  engine::Resources resources(world.ResourceDir());
  auto sprites = AnimDataManager::ConvertSprites(resources, atlas, "one.json", {15, 0});
  ASSERT_EQ(sprites.size(), 1u);
  const auto& texture = sprites[0]->GetTexture();
  ASSERT_EQ(texture->Width(), 30);
  ASSERT_EQ(texture->Height(), 40);
  // The description counts rows from the top and the texture from the bottom, so the block's
  // lowest row is 256 - 20 - 40 = 196. Its far corner lies 29 columns and 39 rows on, at 39 and
  // 235.
  EXPECT_EQ(texture->GetPixel(0, 0), (engine::Rgba{10, 196, 0, 255}));
  EXPECT_EQ(texture->GetPixel(29, 39), (engine::Rgba{39, 235, 0, 255}));
  // The pixel offset is divided by the frame's size and added to the centre: 0.5 + 15 / 30 = 1.
  EXPECT_FLOAT_EQ(sprites[0]->Pivot().x, 1.0f);
  EXPECT_FLOAT_EQ(sprites[0]->Pivot().y, 0.5f);
}

TEST(AnimDataManager, TrimmedFramePivotFollowsItsSourcePlacement) {
  struct Case {
    AnimDataManager::FrameSize img, source;
    engine::Vec2 offset, pivot;
  };
  // The pivot is the centre of the untrimmed source, measured from the trimmed picture's lower
  // left corner in units of its size. In the second case that centre is at 30, 30 and the picture
  // starts at 10, 20, giving 20 / 50 = 0.4 and 10 / 40 = 0.25. An offset moves it further: in the
  // last case 0.5 + 10 / 20 = 1.
  const Case cases[] = {
      // Untrimmed: the centre.
      {{0, 0, 40, 20}, {0, 0, 40, 20}, {0, 0}, {0.5f, 0.5f}},
      // Trimmed 10 px off the left and 20 px off the bottom of a 60 x 60 source.
      {{0, 0, 50, 40}, {10, 0, 60, 60}, {0, 0}, {0.4f, 0.25f}},
      {{0, 0, 20, 20}, {0, 0, 20, 20}, {0, 10}, {0.5f, 1.0f}},
  };
  for (const Case& c : cases) {
    engine::Vec2 p = AnimDataManager::Pivot(c.img, c.source, c.offset);
    EXPECT_FLOAT_EQ(p.x, c.pivot.x);
    EXPECT_FLOAT_EQ(p.y, c.pivot.y);
  }
}

TEST(AnimDataManager, BadAtlasInputsGiveNoFramesAndAClearLine) {
  TestWorld world;
  world.WriteResource("broken.json", "{\"frames\": [ {\"frame\": ");
  world.WriteResource("empty.json", "");
  engine::Resources resources(world.ResourceDir());
  auto atlas = engine::Texture::Create(16, 16);
  struct Case {
    const char* path;
    std::shared_ptr<engine::Texture> atlas;
    const char* logged;
  };
  // The third case has two things wrong, and the line looked for is the one about the image. A
  // null logged text means that the case asserts nothing about the log, only that no frames come
  // back.
  const Case cases[] = {{"missing.json", atlas, "missing.json"},
                        {"broken.json", atlas, "broken.json"},
                        {"broken.json", nullptr, "image is missing"},
                        {"empty.json", atlas, nullptr}};
  for (const Case& c : cases) {
    // A new capture for each case, so a line logged by an earlier one cannot satisfy this one.
    engine::LogCapture log;
    EXPECT_TRUE(AnimDataManager::ConvertSprites(resources, c.atlas, c.path).empty()) << c.path;
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.path;
    }
  }
}

// One frame record of a description, untrimmed.
std::string FrameJson(long long x, long long y, long long w, long long h) {
  const std::string size = "\"w\": " + std::to_string(w) + ", \"h\": " + std::to_string(h);
  return "{\"frame\": {\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + ", " +
         size + "}, \"spriteSourceSize\": {\"x\": 0, \"y\": 0, " + size + "}}";
}

TEST(AnimDataManager, FramesOutsideTheirSheetKeepTheirPlaceWithNoArea) {
  // A 64 x 32 sheet; the numbers near the int range must neither wrap round nor be allocated.
  struct Case {
    long long x, y, w, h;
    bool inside;
  };
  // The edges are inclusive of the sheet's size: 60 + 4 = 64 and 28 + 4 = 32 fit, while 60 + 5 =
  // 65 and 30 + 3 = 33 do not. In the ninth case x + w is 2147483649, which a 32-bit sum could not
  // hold.
  const Case cases[] = {
      {0, 0, 64, 32, true},
      {60, 28, 4, 4, true},
      {60, 0, 5, 4, false},
      {0, 30, 4, 3, false},
      {-1, 0, 4, 4, false},
      {0, 0, 0, 4, false},
      {0, 0, 4, -4, false},
      {0, 0, 2147483647, 2147483647, false},
      {2147483647, 0, 2, 2, false},
      {2, 2, 2147483647, 1, false},
      {-2147483648, 0, 2147483647, 1, false},
      {0, 0, 99999999999, 4, false},  // beyond int: read as the largest int
  };
  std::string json = "{\"frames\": [";
  // The loop variable has to be a reference: its address is compared with the array's start to
  // leave out the comma before the first record.
  for (const Case& c : cases)
    json += (&c == cases ? "" : ",") + FrameJson(c.x, c.y, c.w, c.h);
  json += "]}";
  AnimDataManager::Description description;
  std::string error;
  ASSERT_TRUE(AnimDataManager::ParseDescription(json, 64, 32, description, &error)) << error;
  ASSERT_EQ(description.frames.size(), std::size(cases));
  int outside = 0;
  // Records are matched to cases by index, which works only because a rejected frame keeps its
  // slot as a 0 x 0 rectangle instead of being dropped.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& rect = description.frames[i].frame;
    if (cases[i].inside) {
      EXPECT_EQ(rect.w, cases[i].w) << i;
      EXPECT_EQ(rect.h, cases[i].h) << i;
    } else {
      ++outside;
      EXPECT_TRUE(rect.w == 0 && rect.h == 0) << i;
    }
  }
  EXPECT_EQ(description.framesOutside, outside);
  // Cases 0 and 1 lie inside, so 2 is the first index outside.
  EXPECT_EQ(description.firstOutsideIndex, 2);

  // Text that is no description, or one of more frames than an atlas holds, is refused whole.
  std::string many = "{\"frames\": [";
  // The <= writes one record more than the limit. Each record is valid by itself, so the count
  // alone is the reason for the refusal.
  for (std::size_t i = 0; i <= AnimDataManager::kMaxFrames; ++i)
    many += (i ? "," : "") + FrameJson(0, 0, 1, 1);
  many += "]}";
  for (const std::string& bad : {std::string("{\"frames\": [ {"), many}) {
    AnimDataManager::Description refused;
    std::string why;
    EXPECT_FALSE(AnimDataManager::ParseDescription(bad, 64, 32, refused, &why));
    EXPECT_FALSE(why.empty());
  }
}

TEST(AnimDataManager, AHugeFrameIsCutAsNothingWithALineNamingTheAtlas) {
  TestWorld world;
  world.WriteResource("huge.json", "{\"frames\": [" + FrameJson(0, 0, 8, 8) + "," +
                                       FrameJson(0, 0, 2000000000, 2000000000) + "," +
                                       FrameJson(2147483640, 0, 100, 8) + "]}");
  engine::Resources resources(world.ResourceDir());
  engine::LogCapture log;
  // Two strip frames make the 16 x 8 sheet named in the log line. The second record is too large
  // in both directions, and the third has a right edge of 2147483740, past the int range.
  const auto sprites = AnimDataManager::ConvertSprites(resources, StripAtlas(2), "huge.json");
  ASSERT_EQ(sprites.size(), 3u) << "every frame keeps its place";
  EXPECT_EQ(sprites[0]->GetTexture()->Width(), 8);
  EXPECT_EQ(sprites[0]->GetTexture()->GetPixel(0, 0).r, 10);
  for (int i : {1, 2}) {
    EXPECT_EQ(sprites[static_cast<std::size_t>(i)]->GetTexture()->Width(), 0) << i;
    EXPECT_EQ(sprites[static_cast<std::size_t>(i)]->TextureRect().width, 0.0f) << i;
  }
  EXPECT_TRUE(log.Contains("huge.json"));
  EXPECT_TRUE(log.Contains("2 frame(s) do not lie inside the 16 x 8 sheet"));
}

TEST(AnimDataManager, ADescriptionIsParsedOnceAndReadAgainWhenItsFileChanges) {
  TestWorld world;
  world.WriteResource("strip.json", StripJson(2));
  engine::Resources resources(world.ResourceDir());
  // The sheet has one frame more than the first description uses, so the rewritten file can cut a
  // block at x 16 from the same atlas.
  const auto atlas = StripAtlas(3);
  EXPECT_EQ(AnimDataManager::ConvertSprites(resources, atlas, "strip.json").size(), 2u);
  // The same file again: the frames come from the parse kept, and frames of one rectangle share
  // their texture.
  const auto again = AnimDataManager::ConvertSprites(resources, atlas, "strip.json");
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NE(again[0]->GetTexture(), again[1]->GetTexture());
  world.WriteResource("strip.json", "{\"frames\": [" + FrameJson(0, 0, 8, 8) + "," +
                                        FrameJson(0, 0, 8, 8) + "," + FrameJson(16, 0, 8, 8) +
                                        "]}");
  const auto changed = AnimDataManager::ConvertSprites(resources, atlas, "strip.json");
  ASSERT_EQ(changed.size(), 3u);
  // The first two records of the new file name the same rectangle and so share one texture. The
  // third starts at x 16, strip frame 2, whose grey value is 30.
  EXPECT_EQ(changed[0]->GetTexture(), changed[1]->GetTexture());
  EXPECT_EQ(changed[2]->GetTexture()->GetPixel(0, 0).r, 30);
}

TEST(SpriteClip, AClipWithoutFramesShowsNothingAndSurvivesEveryOperation) {
  TestWorld world;
  world.Engine().Provide(std::make_unique<engine::Resources>(world.ResourceDir()));
  // The capture starts before the scene is loaded, so that a line logged while the clip is being
  // created is caught as well.
  engine::LogCapture log;
  SpriteClip* clip = nullptr;
  world.LoadScene("Empty", [&](engine::Scene& s) {
    auto& o = s.CreateObject("clip");
    o.AddComponent<engine::SpriteRenderer>();
    clip = &o.AddComponent<SpriteClip>();
    clip->m_atlasJsonPath = "nowhere.json";
  });
  // With zero frames there is no index to clamp or wrap to, so each of these calls has to cope
  // with an empty range.
  clip->GotoAndPlay(3);
  clip->NextFrame();
  clip->PrevFrame();
  clip->Stop();
  clip->Play();
  world.Frames(5);
  EXPECT_EQ(clip->totalFrame(), 0);
  EXPECT_EQ(clip->Object().GetComponent<engine::SpriteRenderer>()->sprite, nullptr);
  EXPECT_TRUE(log.Contains("nowhere.json"));
}

// Atlases that come broken from disk are outside input: every one gives a clip without frames and
// a log line, and no operation on that clip trips an engine assert (on in this build).
TEST(SpriteClip, ABrokenAtlasNeverTripsAnAssert) {
  TestWorld world;
  world.Engine().Provide(std::make_unique<engine::Resources>(world.ResourceDir()));
  world.WriteResource("broken.json", "{\"frames\": [ {\"frame\": ");
  world.WriteResource("empty.json", "");
  world.WriteResource("outside.json", "{\"frames\": [" + FrameJson(900, 900, 8, 8) + "]}");
  struct Case {
    const char* path;
    int frames;  // a frame outside its sheet keeps its place, with nothing to show
  };
  const Case cases[] = {
      {"nowhere.json", 0}, {"broken.json", 0}, {"empty.json", 0}, {"outside.json", 1}};
  int loads = 0;
  for (const auto& [path, frames] : cases) {
    SCOPED_TRACE(path);
    SpriteClip* clip = nullptr;
    world.LoadScene("Broken" + std::to_string(++loads), [&](engine::Scene& s) {
      auto& o = s.CreateObject("clip");
      o.AddComponent<engine::SpriteRenderer>();
      clip = &o.AddComponent<SpriteClip>();
      clip->m_textureAtlas = engine::Texture::Create(16, 16);
      clip->m_atlasJsonPath = path;
    });
    ASSERT_NE(clip, nullptr);
    for (int frame : {-1, 0, 3, 1000}) {
      clip->GotoAndPlay(frame);
      clip->GotoAndStop(frame);
    }
    clip->NextFrame();
    clip->PrevFrame();
    clip->Stop();
    clip->Play();
    world.Frames(3);
    EXPECT_EQ(clip->totalFrame(), frames);
  }
}

}  // namespace
}  // namespace gametest
