#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/sdk/fake/FakeGameServices.h"
#include "game/basketball/Level2.h"
#include "game/basketball/Level2Player.h"
#include "game/boot/GameScenes.h"
#include "game/chase/Level.h"
#include "game/chase/Level1.h"
#include "game/chase/Man.h"
#include "game/chase/Obstacle.h"
#include "game/chase/ObstacleManager.h"
#include "game/chase/Player.h"
#include "game/chase/RunObstacle.h"
#include "game/chase/RunObstacleManager.h"
#include "game/muscle/Level3.h"
#include "game/muscle/Level3Player.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

// The same gesture reaches each level from the pointer, from a key and from a gamepad button: the
// keys and buttons are turned into the pointer's gestures, so the level's own rules act on them.

namespace gametest {
namespace {

using engine::InputEvent;
using engine::Vec2;

enum class Source { Pointer, Key, Pad };

struct GestureCase {
  const char* name;
  int game;
  Source source;
};

class DesktopControls : public ::testing::TestWithParam<GestureCase> {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    auto& fake = E().AddAs<engine::GameServices>(std::make_unique<engine::FakeGameServices>(E()));
    fake.signedIn = true;
    game::RegisterGameScenes(E().Scenes().Registry());
    E().Scenes().LoadSceneNow("Boot");
    world.Frames(2);
  }

  engine::Engine& E() { return world.Engine(); }
  game::Game& G() { return *game::App::instance()->game(); }

  bool LevelUp(int index) {
    switch (index) {
      case 0:
        return G().level.Get() != nullptr;
      case 1:
        return G().level1.Get() != nullptr;
      case 2:
        return G().level2.Get() != nullptr;
      default:
        return G().level3.Get() != nullptr;
    }
  }

  // Starts game `index` as the title does and dismisses its tip with a tap in the empty sky.
  void Start(int index) {
    G().gameLevel = index;
    G().CreateLevel();
    for (int i = 0; i < 600 && !(LevelUp(index) && G().IsPause()); ++i)
      world.Frames(1);
    ASSERT_TRUE(LevelUp(index)) << "game " << index << " did not load";
    world.Frames(2);
    Tap({1100.0f, 560.0f});
    ASSERT_FALSE(G().IsPause());
  }

  void Tap(Vec2 at) {
    E().GetPointer().Press(at);
    world.Frames(1);
    E().GetPointer().Release(at);
    world.Frames(1);
  }

  // The gesture from the pointer (a drag of `drag` pixels, or a tap when it is zero), or the key
  // or gamepad button bound to it, pressed for one frame; then a few frames to play it out.
  void Gesture(Source source, Vec2 at, Vec2 drag, const char* key, const char* button) {
    switch (source) {
      case Source::Pointer:
        E().GetPointer().Press(at);
        world.Frames(1);
        if (drag.x != 0.0f || drag.y != 0.0f) {
          E().GetPointer().Move(at + drag);
          world.Frames(1);
        }
        E().GetPointer().Release(at + drag);
        break;
      case Source::Key:
        E().FeedInput({.kind = InputEvent::Kind::KeyDown, .name = key});
        world.Frames(1);
        E().FeedInput({.kind = InputEvent::Kind::KeyUp, .name = key});
        break;
      case Source::Pad:
        E().FeedInput({.kind = InputEvent::Kind::ButtonDown, .name = button});
        world.Frames(1);
        E().FeedInput({.kind = InputEvent::Kind::ButtonUp, .name = button});
        break;
    }
    world.Frames(4);
  }

  TestWorld world;
};

TEST_P(DesktopControls, TheSameGestureReachesTheLevel) {
  const GestureCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(c.game));
  switch (c.game) {
    case 0: {
      // Spy on: Up hides at the upper place of the nearest pair ahead of the boss.
      game::Level& level = *G().level;
      auto& obstacles = *level.Object().GetComponent<game::ObstacleManager>();
      const float bossX = level.m_man->GetTransform().Position().x;
      const auto& up = obstacles.UpObstacles();
      const auto& down = obstacles.DownObstacles();
      std::size_t nearest = up.size();
      for (std::size_t i = 0; i < up.size(); ++i) {
        const float x = up[i]->GetTransform().Position().x;
        if (x > bossX && (nearest == up.size() || x < up[nearest]->GetTransform().Position().x))
          nearest = i;
      }
      ASSERT_LT(nearest, up.size()) << "no pair ahead of the boss";
      // Right in front of the boss, on screen.
      game::Obstacle& upper = *up[nearest];
      for (game::Obstacle* o : {up[nearest].Get(), down[nearest].Get()}) {
        const engine::Vec3 p = o->GetTransform().Position();
        o->GetTransform().SetPosition({bossX + 1.5f, p.y, p.z});
      }
      world.Frames(1);
      const Vec2 at = engine::Camera::Main(E())->WorldToScreen(upper.GetTransform().Position());
      Gesture(c.source, at, {}, "up", "dpup");
      EXPECT_EQ(level.CurObstacle(), &upper);
      break;
    }
    case 1: {
      // Escape: Up is a swipe up, which changes lane without jumping.
      game::Level1& level = *G().level1;
      game::Player& runner = *level.m_player;
      for (int i = 0; i < 120 && runner.state() != game::Player::States::run; ++i)
        world.Frames(1);
      for (const auto& o : level.obstacle()->obstacles()) {
        const engine::Vec3 p = o->GetTransform().Position();
        o->GetTransform().SetPosition({p.x + 400.0f, p.y, p.z});
      }
      world.Frames(2);
      const int lane = runner.roadNum();
      Gesture(c.source, {640.0f, 300.0f}, {0.0f, 72.0f}, "up", "dpup");
      EXPECT_EQ(runner.roadNum(), lane + 1);
      EXPECT_FALSE(runner.IsJumping());
      break;
    }
    case 2: {
      // Basketball: Right is a swipe right, which strikes to the right.
      game::Level2Player& player = *G().level2->m_player;
      for (int i = 0; i < 120 && player.state() != game::Level2Player::States::stand0; ++i)
        world.Frames(1);
      player.SetScaleX(-1);
      Gesture(c.source, {500.0f, 300.0f}, {72.0f, 0.0f}, "right", "dpright");
      EXPECT_EQ(player.state(), game::Level2Player::States::attack);
      EXPECT_EQ(player.scaleX(), 1);
      break;
    }
    case 3: {
      // Muscle: Space is a tap, which lifts the arms.
      game::Level3Player& player = *G().level3->m_player;
      // Let the arms sink well below the top first, so a lift shows.
      for (int i = 0; i < 600 && player.HandAngle() < 30.0f; ++i)
        world.Frames(1);
      const float before = player.HandAngle();
      ASSERT_GE(before, 30.0f);
      Gesture(c.source, {640.0f, 360.0f}, {}, "space", "a");
      EXPECT_LT(player.HandAngle(), before - 10.0f);
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, DesktopControls,
                         ::testing::Values(GestureCase{"SpyOnPointer", 0, Source::Pointer},
                                           GestureCase{"SpyOnKey", 0, Source::Key},
                                           GestureCase{"SpyOnPad", 0, Source::Pad},
                                           GestureCase{"EscapePointer", 1, Source::Pointer},
                                           GestureCase{"EscapeKey", 1, Source::Key},
                                           GestureCase{"EscapePad", 1, Source::Pad},
                                           GestureCase{"BasketballPointer", 2, Source::Pointer},
                                           GestureCase{"BasketballKey", 2, Source::Key},
                                           GestureCase{"BasketballPad", 2, Source::Pad},
                                           GestureCase{"MusclePointer", 3, Source::Pointer},
                                           GestureCase{"MuscleKey", 3, Source::Key},
                                           GestureCase{"MusclePad", 3, Source::Pad}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gametest
