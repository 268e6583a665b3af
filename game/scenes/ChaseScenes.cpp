#include "game/scenes/ChaseScenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/PressHandlers.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/chase/HouseManager.h"
#include "game/chase/Level.h"
#include "game/chase/Level1.h"
#include "game/chase/Man.h"
#include "game/chase/Obstacle.h"
#include "game/chase/ObstacleFly.h"
#include "game/chase/ObstacleManager.h"
#include "game/chase/ObstacleSprite.h"
#include "game/chase/Player.h"
#include "game/chase/PlayerFly.h"
#include "game/chase/RunObstacle.h"
#include "game/chase/RunObstacleManager.h"
#include "game/scenekit/AssetNames.h"
#include "game/scenekit/SceneAssets.h"
#include "game/screens/LevelScreens.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Draw order, back to front, around the runner's own order in each lane (Player::ORDERS).
constexpr int ORDER_STREET = -20;
constexpr int ORDER_HOUSE = -10;
constexpr int ORDER_UPPER_ROW = 5;   // spy on: the hiding places behind the walkers
constexpr int ORDER_LOWER_ROW = 12;  // and those in front of them
constexpr int ORDER_BOSS = 10;
// Spy on: the runner walks at its middle lane's order, the boss beside it.
static_assert(ORDER_UPPER_ROW < std::min(Player::ORDERS[1], ORDER_BOSS) &&
                  ORDER_LOWER_ROW > std::max(Player::ORDERS[1], ORDER_BOSS),
              "the walkers go between the two rows of hiding places");
constexpr int ORDER_LEAP = 11;
constexpr int ORDER_FLYING = 15;
constexpr int ORDER_HINT = 20;

// The street picture fills the lower part of the view; houses stand on the back of its pavement.
constexpr float VIEW_BOTTOM = -5.0f;
constexpr float STREET_HEIGHT = 4.4f;
constexpr float STREET_CENTER_Y = VIEW_BOTTOM + STREET_HEIGHT / 2.0f;
constexpr float HOUSE_BASE_Y = -0.7f;
// The street's lane marks repeat every 160 pixels; a house's stretch of street holds whole repeats,
// so the marks run on without a break from house to house.
constexpr float STREET_REPEAT_PX = 160.0f;
constexpr float STREET_CUT_START_PX = 140.0f;
constexpr float STREET_OVERLAP_PX = 2.0f;

// The six houses twice over: the row must be wider than the view by more than its widest house.
constexpr std::array<int, 12> HOUSE_ORDER = {0, 1, 2, 3, 4, 5, 2, 4, 0, 5, 1, 3};

// Feet of the characters relative to their pivots (the atlases' "feet" anchors).
constexpr float RUNNER_FEET = -1.02f;
constexpr float BOSS_FEET = -1.35f;
// Props stand on the bottom of their 150-pixel pictures, a little above the edge.
constexpr float PROP_HALF_HEIGHT = 0.65f;

// Escape lanes: the middle of the street's three lanes, 1.2 units apart, feet slightly low.
constexpr float LANE1_FEET = -3.3f;
constexpr float LANE_SPACING = Player::LANE_SPACING;

// Spy on: the walkers between the two rows of hiding places.
constexpr float WALK_FEET = -2.7f;
constexpr float UPPER_ROW_FEET = -1.6f;
constexpr float LOWER_ROW_FEET = -4.6f;

constexpr int RUNNER_FPS = 30;
constexpr int BOSS_FPS = 24;
constexpr int LEAP_FPS = 30;

engine::SpriteRenderer& AddSprite(SceneObject& object, std::shared_ptr<engine::Sprite> sprite,
                                  int order) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>(std::move(sprite));
  renderer.sortingOrder = order;
  return renderer;
}

SceneObject& MakeSprite(SceneObject& parent, const std::string& name,
                        std::shared_ptr<engine::Sprite> sprite, Vec3 local, int order) {
  SceneObject& object = parent.CreateChild(name);
  object.GetTransform().SetLocalPosition(local);
  AddSprite(object, std::move(sprite), order);
  return object;
}

// The row of houses with their stretches of street, under the level's object at the origin.
void BuildStreet(SceneObject& level, HouseManager& houses, SceneAssets& assets) {
  const std::shared_ptr<engine::Texture> street = assets.Texture(asset::PROP_STREET);
  for (std::size_t i = 0; i < HOUSE_ORDER.size(); ++i) {
    const std::string picture = asset::PROP_HOUSE_PREFIX + std::to_string(HOUSE_ORDER[i]) + ".png";
    const std::shared_ptr<engine::Texture> texture = assets.Texture(picture);
    const float widthPx = texture ? static_cast<float>(texture->Width()) : 300.0f;
    const float heightPx = texture ? static_cast<float>(texture->Height()) : 300.0f;
    const float houseY = HOUSE_BASE_Y + heightPx / 200.0f;
    SceneObject& house = MakeSprite(level, "House" + std::to_string(i), assets.Sprite(picture),
                                    {0.0f, houseY, 0.0f}, ORDER_HOUSE);
    houses.m_houses.emplace_back(&house);
    if (!street)
      continue;
    const float repeats = std::max(1.0f, std::round(widthPx / STREET_REPEAT_PX));
    const float cutPx = repeats * STREET_REPEAT_PX;
    auto sprite = engine::Sprite::Create(
        street, {STREET_CUT_START_PX, 0.0f, cutPx, static_cast<float>(street->Height())},
        {0.5f, 0.5f});
    SceneObject& piece =
        MakeSprite(house, "Street", sprite, {0.0f, STREET_CENTER_Y - houseY, 0.0f}, ORDER_STREET);
    // Two pixels of overlap keep a hairline of sky from showing between neighbours.
    piece.GetTransform().SetLocalScale({(widthPx + STREET_OVERLAP_PX) / cutPx, 1.0f, 1.0f});
  }
}

SceneObject& MakeRunner(SceneObject& level, SceneAssets& assets, float pivotY,
                        Player::States start) {
  SceneObject& object = level.CreateChild("Player");
  object.GetTransform().SetLocalPosition({0.0f, pivotY, 0.0f});
  AddSprite(object, nullptr, Player::ORDERS[1]);
  auto& player = object.AddComponent<Player>();
  player.m_sheetFrames = assets.Sheet(asset::SPRITE_RUNNER_SHEET);
  player.m_atlasJsonPath = asset::SPRITE_RUNNER_ATLAS;
  player.m_fps = RUNNER_FPS;
  player.m_state = start;
  return object;
}

SceneObject& MakeBoss(SceneObject& level, SceneAssets& assets, float pivotY, Man::States start) {
  SceneObject& object = level.CreateChild("Man");
  object.GetTransform().SetLocalPosition({0.0f, pivotY, 0.0f});
  AddSprite(object, nullptr, ORDER_BOSS);
  auto& man = object.AddComponent<Man>();
  man.m_sheetFrames = assets.Sheet(asset::SPRITE_BOSS_SHEET);
  man.m_atlasJsonPath = asset::SPRITE_BOSS_ATLAS;
  man.m_fps = BOSS_FPS;
  man.m_state = start;
  return object;
}

// A trigger box at the feet of a character or a prop; kinematic so that it meets static parts.
void AddFeetTrigger(SceneObject& object, Vec2 size, Vec2 offset, bool withBody) {
  if (withBody) {
    object.AddComponent<engine::Rigidbody2D>(
        engine::Rigidbody2DDef{.type = engine::BodyType2D::Kinematic, .gravityScale = 0.0f});
  }
  object.AddComponent<engine::BoxCollider2D>(
      engine::BoxCollider2DDef{.size = size, .offset = offset, .isTrigger = true});
}

// --- Spy on -------------------------------------------------------------------------------

struct SpyOnLook {
  const char* wrongSound;  // may be empty: not every bad hiding place makes a noise
};
// Looks 0 to 2 stand in the upper row, 3 to 5 in the lower one.
constexpr std::array<SpyOnLook, 6> SPYON_LOOKS = {{{asset::SOUND_LAUGH},
                                                   {asset::SOUND_CAT},
                                                   {""},
                                                   {asset::SOUND_LAUGH},
                                                   {""},
                                                   {asset::SOUND_DOG}}};

Obstacle& MakeHidingTemplate(SceneObject& parent, SceneAssets& assets, int look) {
  const bool upper = look < 3;
  const float feet = upper ? UPPER_ROW_FEET : LOWER_ROW_FEET;
  const int order = upper ? ORDER_UPPER_ROW : ORDER_LOWER_ROW;
  SceneObject& root = parent.CreateChild("Hiding" + std::to_string(look));
  root.GetTransform().SetLocalPosition({0.0f, feet + PROP_HALF_HEIGHT, 0.0f});
  root.AddComponent<engine::PressHandlers>(look);
  auto& obstacle = root.AddComponent<Obstacle>();

  const std::string stem = asset::PROP_SPYON_PREFIX + std::to_string(look);
  SceneObject& right = root.CreateChild("Right");
  SceneObject& rightInit =
      MakeSprite(right, "Init", assets.Sprite(stem + "_good_init.png"), {}, order);
  SceneObject& rightAnim =
      MakeSprite(right, "Anim", assets.Sprite(stem + "_good_anim.png"), {}, order);
  SceneObject& wrong = root.CreateChild("Wrong");
  SceneObject& wrongInit =
      MakeSprite(wrong, "Init", assets.Sprite(stem + "_bad_init.png"), {}, order);
  SceneObject& wrongAnim =
      MakeSprite(wrong, "Anim", assets.Sprite(stem + "_bad_anim.png"), {}, order);
  SceneObject& hand = MakeSprite(root, "HandTips", assets.Sprite(asset::PROP_HAND_POINTER),
                                 {0.35f, 1.15f, 0.0f}, ORDER_HINT);

  obstacle.m_rightObj = &right;
  obstacle.m_wrongObj = &wrong;
  obstacle.m_rightInitStateObjs = {&rightInit};
  obstacle.m_rightAnimStateObjs = {&rightAnim};
  obstacle.m_wrongInitStateObjs = {&wrongInit};
  obstacle.m_wrongAnimStateObjs = {&wrongAnim};
  obstacle.m_handTips = &hand;
  if (*SPYON_LOOKS[static_cast<std::size_t>(look)].wrongSound)
    obstacle.m_wrongSound = assets.Sound(SPYON_LOOKS[static_cast<std::size_t>(look)].wrongSound);
  root.SetActive(false);
  return obstacle;
}

// --- Escape -------------------------------------------------------------------------------

float LaneFeet(int lane) {
  return LANE1_FEET + LANE_SPACING * static_cast<float>(lane - 1);
}

// A part of the obstacle in `lane`; its name says which lane it blocks, and "hit" marks a part the
// boss (who runs in the middle lane) smashes, with its flying copy.
SceneObject& MakePart(SceneObject& parent, SceneAssets& assets, const std::string& name,
                      const std::string& picture, int lane, SceneObject* flyTemplate) {
  ENGINE_ASSERT(lane >= 0 && lane < 3, "escape has three lanes");
  // Just behind the runner in that lane: over the runners of the lanes behind, under the one in
  // it.
  const int order = Player::ORDERS[std::clamp(lane, 0, 2)] - 1;
  SceneObject& part = MakeSprite(parent, name, assets.Sprite(picture),
                                 {0.0f, LaneFeet(lane) + PROP_HALF_HEIGHT, 0.0f}, order);
  AddFeetTrigger(part, {1.1f, 0.4f}, {0.0f, -0.45f}, false);
  if (flyTemplate)
    part.AddComponent<ObstacleSprite>().m_myTemplate = flyTemplate;
  return part;
}

SceneObject& MakeFlyTemplate(SceneObject& holder, SceneAssets& assets, const std::string& picture) {
  SceneObject& fly = MakeSprite(holder, "Fly", assets.Sprite(picture), {}, ORDER_FLYING);
  fly.AddComponent<ObstacleFly>();
  fly.SetActive(false);
  return fly;
}

RunObstacle& MakeRunObstacleTemplate(engine::Scene& scene, SceneObject& level,
                                     SceneAssets& assets) {
  SceneObject& flyHolder = scene.CreateObject("FlyTemplates");
  SceneObject& root = level.CreateChild("RunObstacle");
  auto& obstacle = root.AddComponent<RunObstacle>();
  obstacle.m_upObstacle =
      &MakePart(root, assets, "obstacle2Barrier", asset::PROP_ESCAPE_UPPER_0, 2, nullptr);
  obstacle.m_downObstacle =
      &MakePart(root, assets, "obstacle0Puddle", asset::PROP_ESCAPE_LOWER_1, 0, nullptr);
  // Beside an upper or lower part the middle lane is blocked too: the free lane is the other
  // side. With a centre obstacle every lane is blocked, and the middle part is low: jump it.
  const std::array<std::pair<const char*, const char*>, 4> besides = {
      {{"obstacle1hitCones", asset::PROP_ESCAPE_UPPER_1},
       {"obstacle1hitSign", asset::PROP_ESCAPE_UPPER_2},
       {"obstacle1hitBags", asset::PROP_ESCAPE_LOWER_0},
       {"obstacle1hitBin", asset::PROP_ESCAPE_LOWER_2}}};
  for (const auto& [name, picture] : besides) {
    SceneObject& fly = MakeFlyTemplate(flyHolder, assets, picture);
    obstacle.m_upDownObstacles.emplace_back(&MakePart(root, assets, name, picture, 1, &fly));
  }
  // The third centre part is the sleeping dog: its name carries the 3 that makes him yelp.
  for (int i = 0; i < 3; ++i) {
    const std::string stem = asset::PROP_ESCAPE_CENTER_PREFIX + std::to_string(i);
    SceneObject& fly = MakeFlyTemplate(flyHolder, assets, stem + "_fly.png");
    obstacle.m_jumpObstacles.emplace_back(
        &MakePart(root, assets, "obstacle1hit" + std::to_string(i + 1), stem + ".png", 1, &fly));
  }
  root.SetActive(false);
  return obstacle;
}

}  // namespace

void BuildGame0Scene(engine::Scene& scene) {
  SceneAssets& assets = SceneAssets::Of(scene.GetEngine());
  SceneObject& root = scene.CreateObject("Level");
  auto& level = root.AddComponent<Level>();
  auto& obstacles = root.AddComponent<ObstacleManager>();
  auto& houses = root.AddComponent<HouseManager>();
  BuildStreet(root, houses, assets);

  SceneObject& runner = MakeRunner(root, assets, WALK_FEET - RUNNER_FEET, Player::States::move);
  SceneObject& boss = MakeBoss(root, assets, WALK_FEET - BOSS_FEET, Man::States::move);

  SceneObject& leap = root.CreateChild("PlayerFlyTemplate");
  AddSprite(leap, nullptr, ORDER_LEAP);
  auto& fly = leap.AddComponent<PlayerFly>();
  fly.m_sheetFrames = assets.Sheet(asset::SPRITE_RUNNER_FLY_SHEET);
  fly.m_atlasJsonPath = asset::SPRITE_RUNNER_FLY_ATLAS;
  fly.m_fps = LEAP_FPS;
  fly.isLoop = false;
  leap.SetActive(false);

  // Over the boss's head: his "warning" anchor lies 1.15 units above his pivot.
  SceneObject& warning =
      MakeSprite(root, "WarnTips", assets.Sprite(asset::PROP_WARNING_SIGN),
                 {0.0f, WALK_FEET - BOSS_FEET + 1.15f + 0.55f, 0.0f}, ORDER_HINT);

  for (int look = 0; look < 6; ++look)
    obstacles.m_obstacleTemplates[static_cast<std::size_t>(look)] =
        &MakeHidingTemplate(root, assets, look);

  level.m_player = runner.GetComponent<Player>();
  level.m_man = boss.GetComponent<Man>();
  level.m_playerFlyTemplate = &fly;
  level.m_warnTips = &warning;
  level.m_levelFailedUI = BuildLevelScreens(scene, "m").failed;
}

void BuildGame1Scene(engine::Scene& scene) {
  SceneAssets& assets = SceneAssets::Of(scene.GetEngine());
  SceneObject& root = scene.CreateObject("Level1");
  auto& level = root.AddComponent<Level1>();
  auto& obstacles = root.AddComponent<RunObstacleManager>();
  auto& houses = root.AddComponent<HouseManager>();
  BuildStreet(root, houses, assets);

  SceneObject& runner = MakeRunner(root, assets, LANE1_FEET - RUNNER_FEET, Player::States::run);
  AddFeetTrigger(runner, {0.6f, 0.3f}, {0.0f, RUNNER_FEET + 0.15f}, true);
  SceneObject& boss = MakeBoss(root, assets, LANE1_FEET - BOSS_FEET, Man::States::run);
  AddFeetTrigger(boss, {1.2f, 0.5f}, {0.2f, BOSS_FEET + 0.25f}, true);

  obstacles.m_runObstacleTemplate = &MakeRunObstacleTemplate(scene, root, assets);

  level.m_player = runner.GetComponent<Player>();
  level.m_man = boss.GetComponent<Man>();
  level.m_levelFailedUI = BuildLevelScreens(scene, "m").failed;
}

namespace {

// The street, the houses and the runner and boss of both chase levels; the big sheets first, so
// the workers start on the longest decodes.
ScenePictures ChasePictures() {
  ScenePictures list;
  list.sheets = {{asset::SPRITE_BOSS_SHEET}, {asset::SPRITE_RUNNER_SHEET}};
  list.pictures.push_back(asset::PROP_STREET);
  for (int i = 0; i < 6; ++i)
    list.pictures.push_back(asset::PROP_HOUSE_PREFIX + std::to_string(i) + ".png");
  return list;
}

}  // namespace

ScenePictures Game0Pictures() {
  ScenePictures list = ChasePictures();
  list.sheets.push_back({asset::SPRITE_RUNNER_FLY_SHEET});
  list.pictures.push_back(asset::PROP_WARNING_SIGN);
  list.pictures.push_back(asset::PROP_HAND_POINTER);
  for (int look = 0; look < 6; ++look) {
    const std::string stem = asset::PROP_SPYON_PREFIX + std::to_string(look);
    for (const char* state : {"_good_init.png", "_good_anim.png", "_bad_init.png", "_bad_anim.png"})
      list.pictures.push_back(stem + state);
  }
  AddLevelScreenPictures(list, {0});
  return list;
}

ScenePictures Game1Pictures() {
  ScenePictures list = ChasePictures();
  for (const char* part : {"upper_0", "upper_1", "upper_2", "lower_0", "lower_1", "lower_2"})
    list.pictures.push_back(std::string(asset::PROP_ESCAPE_PREFIX) + part + ".png");
  for (int i = 0; i < 3; ++i) {
    const std::string stem = asset::PROP_ESCAPE_CENTER_PREFIX + std::to_string(i);
    list.pictures.push_back(stem + ".png");
    list.pictures.push_back(stem + "_fly.png");
  }
  AddLevelScreenPictures(list, {1});
  return list;
}

}  // namespace game
