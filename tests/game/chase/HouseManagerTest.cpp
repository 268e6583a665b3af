/*
 * Drives a street of eight houses with HouseManager and checks that the row stays edge to edge as
 * it moves. The fixture builds the scene, lets one frame lay the houses out, and keeps the view
 * edges taken after that frame. Scroll then alternates a one-frame advance with a Move call and
 * counts the houses that did not simply shift by the step. The tests use this for long runs both
 * ways, for the exact frame of a recycle and for a recycle at speed 0.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/TestWorld.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/chase/HouseManager.h"

namespace gametest {
namespace {

// A row of houses of different widths (pixels) under a root at the origin, with a main camera.
class HouseRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadScene("Row", [&](engine::Scene& s) {
      s.CreateObject("Camera").AddComponent<engine::Camera>();
      engine::SceneObject& root = s.CreateObject("Street");
      manager = &root.AddComponent<game::HouseManager>();
      int i = 0;
      for (int width : {300, 380, 260, 420, 340, 320, 300, 380}) {
        engine::SceneObject& house = root.CreateChild("House" + std::to_string(i++));
        // All houses start at the same x, so the spacing the tests see comes from the manager's
        // layout; y is nonzero so that a layout which reset it would show.
        house.GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
        house.AddComponent<engine::SpriteRenderer>(
            engine::Sprite::FromTexture(engine::Texture::Create(width, 300)));
        manager->m_houses.emplace_back(&house);
      }
    });
    world.Frames(1);
    view = engine::Camera::Main(world.Engine())->Edges();
  }

  float Left(std::size_t i) { return Box(i).x; }
  float Right(std::size_t i) { return Box(i).x + Box(i).width; }
  engine::Rect Box(std::size_t i) {
    return manager->m_houses[i]->GetComponent<engine::SpriteRenderer>()->Bounds();
  }
  float X(std::size_t i) { return manager->m_houses[i]->GetTransform().LocalPosition().x; }

  void ExpectEdgeToEdge(const std::string& when) {
    for (std::size_t i = 0; i + 1 < manager->m_houses.size(); ++i) {
      ASSERT_NEAR(Right(i), Left(i + 1), 1e-3f) << when << ", houses " << i << " and " << i + 1;
    }
  }

  // Moves the row `calls` times at `speed`, checking after every call that at most one house
  // jumped and that the row is still whole.
  void Scroll(float speed, int calls) {
    // Move takes units per second and a world frame lasts 1/60 s, so a speed of -150 shifts the
    // row by -2.5 per call.
    const float step = speed / 60.0f;
    for (int c = 0; c < calls; ++c) {
      // Positions are kept by house and not by index, because a recycle reorders m_houses.
      std::vector<std::pair<const engine::SceneObject*, float>> before;
      for (std::size_t i = 0; i < manager->m_houses.size(); ++i)
        before.emplace_back(manager->m_houses[i].Get(), X(i));
      world.Frames(1);
      manager->Move(speed);
      int jumped = 0;
      for (const auto& [house, x] : before) {
        const float now = house->GetTransform().LocalPosition().x;
        // A house that ended anywhere but one step from its old place has been recycled; the
        // tolerance absorbs float rounding.
        if (std::fabs(now - (x + step)) > 1e-3f)
          ++jumped;
      }
      ASSERT_LE(jumped, 1) << "call " << c;
      recycled += jumped;
      ExpectEdgeToEdge("call " + std::to_string(c));
    }
  }

  TestWorld world;
  game::HouseManager* manager = nullptr;
  engine::ViewEdges view;
  int recycled = 0;
};

TEST_F(HouseRowTest, TheRowStartsAtTheLeftEdgeOfTheView) {
  EXPECT_NEAR(Left(0), view.left, 1e-4f);
  ExpectEdgeToEdge("after the layout");
  EXPECT_FLOAT_EQ(manager->m_houses[0]->GetTransform().LocalPosition().y, 1.5f);
}

TEST_F(HouseRowTest, StaysEdgeToEdgeAfterHundredsOfRecyclesEachWay) {
  Scroll(-150.0f, 1500);
  EXPECT_GT(recycled, 300);
  // The count runs on across Scroll calls, so the way back needs this starting value.
  const int leftward = recycled;
  Scroll(150.0f, 1500);
  EXPECT_GT(recycled - leftward, 300);
  Scroll(-600.0f, 200);
}

TEST_F(HouseRowTest, AHouseMovesInTheFirstFrameItHasWhollyLeftTheView) {
  const engine::SceneObject* first = manager->m_houses[0].Get();
  const float w = Box(0).width;
  // Lay the row so that the first house's right side lies one and a half steps inside the view:
  // one step leaves it half a step inside, the next takes it wholly out.
  const float step = 0.5f;
  // Right(0) lands at view.left + 0.75; a step of -0.5 leaves it at +0.25 and the next at -0.25,
  // well away from the edge both times.
  const float shift = view.left + 1.5f * step - Right(0);
  for (auto& house : manager->m_houses) {
    const engine::Vec3 p = house->GetTransform().LocalPosition();
    house->GetTransform().SetLocalPosition({p.x + shift, p.y, p.z});
  }
  Scroll(-step * 60.0f, 1);
  ASSERT_EQ(manager->m_houses[0].Get(), first) << "moved while half a step still showed";
  Scroll(-step * 60.0f, 1);
  EXPECT_EQ(manager->m_houses.back().Get(), first) << "not moved in the frame it left the view";
  EXPECT_NEAR(Box(manager->m_houses.size() - 1).width, w, 1e-5f);
}

TEST_F(HouseRowTest, StandingStillStillBringsAHouseFromBeyondTheRightEdgeToTheFront) {
  engine::SceneObject* last = manager->m_houses.back().Get();
  ASSERT_GE(Left(manager->m_houses.size() - 1), view.right) << "the row is wider than the view";
  const float before = X(0);
  world.Frames(1);
  manager->Move(0.0f);
  EXPECT_EQ(manager->m_houses.front().Get(), last);
  // The old first house is now at index 1, so its x is compared with the one it had at index 0.
  EXPECT_NEAR(X(1), before, 1e-5f) << "nothing else moves at speed 0";
  ExpectEdgeToEdge("after the move");
}

}  // namespace
}  // namespace gametest
