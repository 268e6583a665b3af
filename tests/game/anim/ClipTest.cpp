/*
 * Checks a picture-switching clip by looking at the Image beside it, not only at the clip's own
 * counter. The generated pictures differ in width, so the width of the texture on show tells which
 * one it is. The fixture builds a scene per clip, active or not, and the last test covers AnimOver
 * in a world of its own.
 */
#include <gtest/gtest.h>

#include "../support/TestWorld.h"
#include "engine/ui/Image.h"
#include "game/anim/AnimOver.h"
#include "game/anim/Clip.h"

namespace gametest {
namespace {

using game::Clip;

std::vector<std::shared_ptr<engine::Sprite>> Pictures(int n) {
  std::vector<std::shared_ptr<engine::Sprite>> out;
  for (int i = 0; i < n; ++i)
    out.push_back(engine::Sprite::FromTexture(engine::Texture::Create(i + 1, 1)));
  return out;
}

// Which picture the image shows, by its texture's width (picture i is i + 1 wide), or -1.
int Shown(const Clip& clip) {
  auto* image = clip.Object().GetComponent<engine::Image>();
  return image->sprite ? image->sprite->GetTexture()->Width() - 1 : -1;
}

class ClipTest : public ::testing::Test {
 protected:
  Clip& Make(int pictures, bool active, int startFrame = 0) {
    Clip* made = nullptr;
    // The count keeps scene names distinct, so one test can build a second clip. Pictures and
    // start frame are set inside the callback, before LoadScene returns.
    world.LoadScene("Clip" + std::to_string(count++), [&](engine::Scene& s) {
      auto& o = s.CreateObject("clip");
      o.AddComponent<engine::Image>();
      made = &o.AddComponent<Clip>();
      made->m_sprites = Pictures(pictures);
      made->m_curFrame = startFrame;
      o.SetActive(active);
    });
    return *made;
  }
  TestWorld world;
  int count = 0;
};

TEST_F(ClipTest, NextAndLastFrameWrapAround) {
  Clip& clip = Make(2, true);
  std::vector<int> seen{Shown(clip)};
  for (int i = 0; i < 3; ++i) {
    clip.NextFrame();
    seen.push_back(Shown(clip));
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1}));
  // Three steps over two pictures end on 1, so the clip goes back to 0 first; LastFrame then has
  // to cross the front edge to reach 1.
  clip.GotoAndStop(0);
  clip.LastFrame();
  EXPECT_EQ(Shown(clip), 1);
}

TEST_F(ClipTest, ARequestBeforeCreationIsShownAtCreation) {
  Clip& clip = Make(2, false, 0);
  clip.GotoAndStop(1);
  EXPECT_EQ(Shown(clip), -1) << "nothing is shown before the clip is created";
  clip.Object().SetActive(true);
  EXPECT_EQ(Shown(clip), 1);
  EXPECT_EQ(clip.CurFrame(), 1);
}

TEST_F(ClipTest, OutOfRangeRequestsChangeNothingVisible) {
  // Starting on picture 1 matters: a request for -1 that was clamped to 0 would show.
  Clip& clip = Make(2, true, 1);
  clip.GotoAndStop(5);
  clip.GotoAndStop(-1);
  EXPECT_EQ(Shown(clip), 1);
  EXPECT_EQ(clip.CurFrame(), 1);
  // With no pictures there is no index to wrap to, so both steps must leave the image without a
  // sprite.
  Clip& empty = Make(0, true);
  empty.NextFrame();
  empty.LastFrame();
  EXPECT_EQ(Shown(empty), -1);
}

TEST_F(ClipTest, PlayingAdvancesOnePicturePerRenderedFrame) {
  Clip& clip = Make(3, true);
  clip.Play();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    world.Frames(1, 0.25);  // long frames: still one picture each
    seen.push_back(Shown(clip));
  }
  // The first rendered frame already advances, so the list starts at 1 rather than 0.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  clip.Stop();
  world.Frames(2);
  EXPECT_EQ(Shown(clip), 1);
}

TEST(AnimOver, RemovesTheDecorationThenCallsBack) {
  TestWorld world;
  engine::SceneObject* holder = nullptr;
  game::AnimOver* over = nullptr;
  world.LoadScene("Deco", [&](engine::Scene& s) {
    holder = &s.CreateObject("decoration");
    over = &holder->CreateChild("anim").AddComponent<game::AnimOver>();
  });
  // The Ref watches the parent, while AnimOver sits on its child: the whole decoration has to go.
  // The callback is counted before a frame runs, the removal after one.
  engine::Ref<engine::SceneObject> ref = holder;
  int calls = 0;
  over->playOverCallback = engine::Callback<void()>::From([&] { ++calls; });
  over->PlayOver();
  EXPECT_EQ(calls, 1);
  world.Frames(1);
  EXPECT_FALSE(ref) << "the decoration is still there";
}

}  // namespace
}  // namespace gametest
