#include "engine/render/ShownFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/render/Texture.h"

namespace rendertest {
namespace {

constexpr engine::Vec2 kSize{1280, 720};

struct Change {
  std::string name;
  std::function<void(engine::DrawList&, engine::Vec2&)> apply;
};

// Cases are named by their generator; this keeps gtest from printing the bytes of one.
void PrintTo(const Change& change, std::ostream* out) {
  *out << change.name;
}

class ShownFrameTest : public ::testing::TestWithParam<Change> {
 protected:
  ShownFrameTest() {
    picture->Apply();
    engine::DrawQuad quad;
    quad.texture = picture;
    quad.source = {0, 0, 8, 8};
    quad.position = {100, 200};
    quad.size = {8, 8};
    list.items.push_back({quad, std::nullopt});
    list.items.push_back({engine::DrawText{.text = "Best 12", .rect = {0, 0, 200, 40}},
                          engine::Rect{0, 0, 640, 360}});
  }

  std::shared_ptr<engine::Texture> picture = engine::Texture::Create(8, 8);
  engine::DrawList list;
};

TEST_F(ShownFrameTest, TheSameListAtTheSameSizeMatchesUntilForgotten) {
  engine::ShownFrame shown;
  EXPECT_FALSE(shown.Matches(list, kSize)) << "nothing is known to be shown yet";
  shown.Remember(list, kSize);
  const engine::DrawList copy = list;
  EXPECT_TRUE(shown.Matches(copy, kSize));
  shown.Forget();
  EXPECT_FALSE(shown.Matches(copy, kSize));
}

TEST_P(ShownFrameTest, AnyChangeToWhatIsDrawnIsANewPicture) {
  engine::ShownFrame shown;
  shown.Remember(list, kSize);
  engine::Vec2 size = kSize;
  GetParam().apply(list, size);
  EXPECT_FALSE(shown.Matches(list, size));
}

engine::DrawQuad& Quad(engine::DrawList& list) {
  return std::get<engine::DrawQuad>(list.items[0].shape);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ShownFrameTest,
    ::testing::Values(
        Change{"Moved", [](engine::DrawList& l, engine::Vec2&) { Quad(l).position.x += 1; }},
        Change{"Tinted", [](engine::DrawList& l, engine::Vec2&) { Quad(l).color.a = 0.5f; }},
        Change{"AnotherTexture",
               [](engine::DrawList& l, engine::Vec2&) {
                 Quad(l).texture = engine::Texture::Create(8, 8);
               }},
        Change{"TheTexturesPixelsChanged",
               [](engine::DrawList& l, engine::Vec2&) { Quad(l).texture->Apply(); }},
        Change{"TextChanged",
               [](engine::DrawList& l, engine::Vec2&) {
                 std::get<engine::DrawText>(l.items[1].shape).text = "Best 13";
               }},
        Change{"ClipChanged", [](engine::DrawList& l, engine::Vec2&) { l.items[1].clip.reset(); }},
        Change{"ClearColour",
               [](engine::DrawList& l, engine::Vec2&) { l.clearColor = engine::Color::Black(); }},
        Change{"AnItemMore", [](engine::DrawList& l, engine::Vec2&) { l.items.push_back({}); }},
        Change{"Reordered",
               [](engine::DrawList& l, engine::Vec2&) { std::swap(l.items[0], l.items[1]); }},
        Change{"Resized", [](engine::DrawList&, engine::Vec2& size) { size.x = 1024; }}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

// Where a changed list can draw other pixels than the remembered one: the changed quads' old and
// new places as far as they show; not known for a changed text or a list of another shape.
TEST_F(ShownFrameTest, TheChangedAreaHoldsTheChangedQuadsOldAndNewPlaces) {
  engine::ShownFrame shown;
  EXPECT_FALSE(shown.ChangedArea(list, kSize).has_value()) << "nothing remembered";
  shown.Remember(list, kSize);
  struct Case {
    const char* what;
    std::function<void(engine::DrawList&)> change;
    std::optional<engine::Rect> area;
  };
  const Case cases[] = {
      {"nothing", [](engine::DrawList&) {}, engine::Rect{0, 0, 0, 0}},
      {"moved right", [](engine::DrawList& l) { Quad(l).position.x += 20; },
       engine::Rect{96, 196, 28, 8}},
      {"new pixels", [this](engine::DrawList&) { picture->Apply(); }, engine::Rect{96, 196, 8, 8}},
      {"moved off the screen",
       [](engine::DrawList& l) {
         Quad(l).position = {-50, 200};
       },
       engine::Rect{96, 196, 8, 8}},
      {"cut by a clip",
       [](engine::DrawList& l) {
         Quad(l).position.x += 20;
         l.items[0].clip = engine::Rect{0, 0, 110, 720};
       },
       engine::Rect{96, 196, 8, 8}},
      {"a text changed",
       [](engine::DrawList& l) { std::get<engine::DrawText>(l.items[1].shape).text = "Best 13"; },
       std::nullopt},
      {"an item more", [](engine::DrawList& l) { l.items.push_back({}); }, std::nullopt},
  };
  for (const Case& c : cases) {
    engine::DrawList changed = list;
    c.change(changed);
    const std::optional<engine::Rect> area = shown.ChangedArea(changed, kSize);
    ASSERT_EQ(area.has_value(), c.area.has_value()) << c.what;
    if (!area)
      continue;
    EXPECT_FLOAT_EQ(area->x, c.area->x) << c.what;
    EXPECT_FLOAT_EQ(area->y, c.area->y) << c.what;
    EXPECT_FLOAT_EQ(area->width, c.area->width) << c.what;
    EXPECT_FLOAT_EQ(area->height, c.area->height) << c.what;
    shown.Remember(list, kSize);
  }
}

}  // namespace
}  // namespace rendertest
