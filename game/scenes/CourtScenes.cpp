#include "game/scenes/CourtScenes.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/anim/SpriteClip.h"
#include "game/basketball/Basketball.h"
#include "game/basketball/Level2.h"
#include "game/basketball/Level2Player.h"
#include "game/localisation/SpriteLangeAdapter.h"
#include "game/muscle/Dumbbell.h"
#include "game/muscle/Level3.h"
#include "game/muscle/Level3Player.h"
#include "game/scenekit/AssetNames.h"
#include "game/scenekit/SceneAssets.h"
#include "game/screens/LevelScreens.h"
#include "game/screens/UILevelFailed.h"
#include "game/screens/UITips.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// The backgrounds are drawn at the reference 1280 x 720 pixels and 100 pixels a unit; the view is
// 10 units high, so they are stretched to fill it.
constexpr float BACKGROUND_SCALE = 10.0f / 7.2f;
// The characters are drawn at sprite scale; on the 720-pixel-high view they read better larger.
constexpr float CHARACTER_SCALE = 1.5f;
// The seated trainee is a short sheet; he fills the gym floor at a larger scale.
constexpr float TRAINEE_SCALE = 2.0f;
// Where the character stands: its feet on the centre circle of the court, on the gym floor.
constexpr float COURT_FEET_Y = -3.3f;
constexpr float GYM_FLOOR_Y = -3.3f;
// The gym's sign centre: background pixel (1075, 135) of the 1280 x 720 picture, scaled.
constexpr Vec3 GYM_SIGN_POSITION{(1075.0f - 640.0f) / 100.0f * BACKGROUND_SCALE,
                                 (360.0f - 135.0f) / 100.0f * BACKGROUND_SCALE, 0.0f};

// The basketball player's pivot is raised this many pixels above the middle of the sprite, to
// just above the head, so the throws' targets (0.5 to 2 units below it) lie on the body.
constexpr Vec2 PLAYER_PIVOT_OFFSET{0.0f, 55.0f};
// From the pivot, in sprite units: the feet, the right shoulder (where the arm hangs) and the
// palm along the arm.
constexpr float PLAYER_FEET_Y = -1.17f - 0.55f;
constexpr Vec2 PLAYER_SHOULDER{0.24f, -0.13f - 0.55f};
constexpr float ARM_PALM_X = 0.66f;
// The ball picture is 76 pixels with a 70-pixel ball; shown somewhat larger like the characters.
constexpr float BALL_SCALE = 1.3f;
constexpr float BALL_RADIUS = 0.35f;
// With the swat's (+-20, 30) impulse a 2 kg ball leaves at (10, 15) units a second: a high arc
// out of the view.
constexpr float BALL_MASS = 2.0f;

// The trainee's sheet, from its middle in sprite units: the floor, the face and the shoulders;
// the hand and the biceps along the arm.
constexpr float TRAINEE_FLOOR_Y = -1.18f;
constexpr Vec2 TRAINEE_FACE{0.0f, -0.10f};
constexpr Vec2 TRAINEE_SHOULDER{0.24f, -0.44f};
constexpr Vec2 ARM_HAND{-0.60f, 0.0f};
constexpr Vec2 ARM_MUSCLE{-0.16f, 0.06f};
// The dumbbell discs sit this far from the middle of the bar.
constexpr float DISC_OFFSET = 0.33f;
// The arms start a little below the lower mark's half-way point; a press or two reaches the top.
constexpr float START_ARM_ANGLE = 30.0f;

// The first frame of a sprite sheet, cut the way the clips cut theirs: for parts that show one
// frame, and for clips that must show a frame before their script picks one.
std::shared_ptr<engine::Sprite> FirstFrame(SceneAssets& assets, const std::string& sheet,
                                           Vec2 pivotOffset = {}) {
  const auto frames = assets.Sheet(sheet, pivotOffset);
  return frames->empty() ? nullptr : frames->front();
}

SceneObject& MakeSprite(SceneObject& parent, const std::string& name,
                        std::shared_ptr<engine::Sprite> sprite, Vec2 position, int order) {
  SceneObject& object = parent.CreateChild(name);
  object.GetTransform().SetLocalPosition(Vec3(position, 0.0f));
  auto& renderer = object.AddComponent<engine::SpriteRenderer>(std::move(sprite));
  renderer.sortingOrder = order;
  return object;
}

void MakeBackground(engine::Scene& scene, SceneAssets& assets, const std::string& picture) {
  SceneObject& background = scene.CreateObject("Background");
  background.GetTransform().SetLocalScale({BACKGROUND_SCALE, BACKGROUND_SCALE, 1.0f});
  background.AddComponent<engine::SpriteRenderer>(assets.Sprite(picture)).sortingOrder = -100;
}

template <typename Clip>
Clip& AddClip(SceneObject& object, SceneAssets& assets, const std::string& sheet, int fps,
              Vec2 pivotOffset = {}) {
  object.AddComponent<engine::SpriteRenderer>();
  auto& clip = object.AddComponent<Clip>();
  clip.m_sheetFrames = assets.Sheet(sheet, pivotOffset);
  clip.m_atlasJsonPath = sheet + ".json";
  clip.m_pivotOffset = pivotOffset;
  clip.m_fps = fps;
  return clip;
}

// A trigger area of the basketball player: a box in the player's unscaled units.
SceneObject& MakeArea(SceneObject& player, const std::string& name, Vec2 centre, Vec2 size) {
  SceneObject& area = player.CreateChild(name);
  area.AddComponent<engine::BoxCollider2D>(
      engine::BoxCollider2DDef{.size = size, .offset = centre, .isTrigger = true});
  area.SetActive(false);
  return area;
}

Dumbbell& MakeDumbbell(SceneObject& parent, SceneAssets& assets, const std::string& name,
                       const std::string& bar, Vec2 position, Vec2 discAxis, int order) {
  SceneObject& object = MakeSprite(parent, name, assets.Sprite(bar), position, order);
  auto& dumbbell = object.AddComponent<Dumbbell>();
  for (int end : {-1, 1}) {
    // The dumbbell sizes its discs for its mass when it begins.
    SceneObject& disc = MakeSprite(object, "Disc", assets.Sprite(asset::SPRITE_DUMBBELL_DISC),
                                   discAxis * (DISC_OFFSET * static_cast<float>(end)), order + 1);
    dumbbell.m_ironSheets.emplace_back(&disc);
  }
  return dumbbell;
}

}  // namespace

void BuildBasketballScene(engine::Scene& scene) {
  SceneAssets& assets = SceneAssets::Of(scene.GetEngine());
  MakeBackground(scene, assets, asset::PROP_BG_COURT);

  SceneObject& levelObject = scene.CreateObject("Level2");
  auto& level = levelObject.AddComponent<Level2>();

  // The ball template: thrown copies are made under the level object.
  SceneObject& ball = levelObject.CreateChild("Ball");
  ball.GetTransform().SetLocalScale({BALL_SCALE, BALL_SCALE, 1.0f});
  ball.AddComponent<engine::SpriteRenderer>(assets.Sprite(asset::PROP_BASKETBALL)).sortingOrder =
      20;
  ball.AddComponent<engine::Rigidbody2D>(
      engine::Rigidbody2DDef{.type = engine::BodyType2D::Dynamic, .mass = BALL_MASS});
  ball.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = BALL_RADIUS});
  level.m_basketballTemplate = &ball.AddComponent<Basketball>();
  ball.SetActive(false);

  SceneObject& playerObject = scene.CreateObject("Player");
  playerObject.GetTransform().SetLocalPosition(
      {0.0f, COURT_FEET_Y - PLAYER_FEET_Y * CHARACTER_SCALE, 0.0f});
  playerObject.GetTransform().SetLocalScale({CHARACTER_SCALE, CHARACTER_SCALE, 1.0f});
  // The kinematic body gathers the areas and the palm, so the player hears all their events.
  playerObject.AddComponent<engine::Rigidbody2D>(
      engine::Rigidbody2DDef{.type = engine::BodyType2D::Kinematic, .gravityScale = 0.0f});
  auto& player = AddClip<Level2Player>(playerObject, assets, asset::SPRITE_BASKETBALL_PLAYER_SHEET,
                                       10, PLAYER_PIVOT_OFFSET);
  playerObject.GetComponent<engine::SpriteRenderer>()->sortingOrder = 10;

  // The body, from the top of the head to the feet; the strike reaches further to the front.
  const float bodyTop = 0.05f;
  const float bodyHeight = bodyTop - PLAYER_FEET_Y;
  const Vec2 body{0.8f, bodyHeight};
  const Vec2 bodyCentre{0.0f, bodyTop - bodyHeight * 0.5f};
  player.stand0Collider = &MakeArea(playerObject, "Stand0Area", bodyCentre, body);
  player.stand1Collider = &MakeArea(playerObject, "Stand1Area", bodyCentre, body);
  player.attackCollider =
      &MakeArea(playerObject, "AttackArea", {0.45f, bodyCentre.y}, {1.7f, bodyHeight});

  SceneObject& hand =
      MakeSprite(playerObject, "Hand", FirstFrame(assets, asset::SPRITE_BASKETBALL_ARM_SHEET),
                 PLAYER_SHOULDER, 11);
  SceneObject& palm =
      MakeSprite(hand, "Palm", FirstFrame(assets, asset::SPRITE_BASKETBALL_PALM_SHEET),
                 {ARM_PALM_X, 0.0f}, 12);
  palm.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = 0.28f});
  hand.SetActive(false);
  player.m_hand = &hand;
  player.m_palm = &palm;
  level.m_player = &player;

  LevelScreens screens = BuildLevelScreens(scene, "");
  level.m_tipsUI = screens.tips;
  level.m_levelFailedUI = screens.failed;
}

void BuildMuscleScene(engine::Scene& scene) {
  SceneAssets& assets = SceneAssets::Of(scene.GetEngine());
  MakeBackground(scene, assets, asset::PROP_BG_GYM);
  // The sign on the gym's wall carries a word, so it follows the language. It hangs where the
  // background leaves room for it, right of the mirror.
  SceneObject& sign = scene.CreateObject("GymSign");
  sign.GetTransform().SetLocalPosition(GYM_SIGN_POSITION);
  sign.AddComponent<engine::SpriteRenderer>().sortingOrder = -50;
  auto& signClip = sign.AddComponent<SpriteLangeAdapter>();
  signClip.m_textureAtlas = assets.Texture(asset::SPRITE_GYM_SIGN);
  signClip.m_atlasJsonPath = asset::SPRITE_GYM_SIGN_ATLAS;

  SceneObject& levelObject = scene.CreateObject("Level3");
  auto& level = levelObject.AddComponent<Level3>();

  SceneObject& playerObject = scene.CreateObject("Player");
  playerObject.GetTransform().SetLocalPosition(
      {0.0f, GYM_FLOOR_Y - TRAINEE_FLOOR_Y * TRAINEE_SCALE, 0.0f});
  playerObject.GetTransform().SetLocalScale({TRAINEE_SCALE, TRAINEE_SCALE, 1.0f});
  auto& player = AddClip<Level3Player>(playerObject, assets, asset::SPRITE_MUSCLE_PLAYER_SHEET, 10);
  playerObject.GetComponent<engine::SpriteRenderer>()->sortingOrder = 10;

  SceneObject& face = playerObject.CreateChild("Face");
  face.GetTransform().SetLocalPosition(Vec3(TRAINEE_FACE, 0.0f));
  auto& faceClip = AddClip<SpriteClip>(face, assets, asset::SPRITE_MUSCLE_FACE_SHEET, 10);
  faceClip.m_isPaused = true;
  auto* faceRenderer = face.GetComponent<engine::SpriteRenderer>();
  faceRenderer->sprite = FirstFrame(assets, asset::SPRITE_MUSCLE_FACE_SHEET);
  faceRenderer->sortingOrder = 11;
  player.m_face = &faceClip;

  const auto armSprite = FirstFrame(assets, asset::SPRITE_MUSCLE_ARM_SHEET);
  // The arm sheet reaches left. The right arm hangs from a shoulder that mirrors the left one, so
  // the same angle turns it the mirrored way and one angle lowers both arms alike.
  for (int side : {-1, 1}) {
    const bool right = side > 0;
    SceneObject& shoulder = playerObject.CreateChild(right ? "ShoulderRight" : "ShoulderLeft");
    shoulder.GetTransform().SetLocalPosition(
        {TRAINEE_SHOULDER.x * static_cast<float>(side), TRAINEE_SHOULDER.y, 0.0f});
    shoulder.GetTransform().SetLocalScale({right ? -1.0f : 1.0f, 1.0f, 1.0f});
    SceneObject& arm = MakeSprite(shoulder, right ? "ArmRight" : "ArmLeft", armSprite, {}, 12);
    arm.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, START_ARM_ANGLE});
    SceneObject& muscle =
        MakeSprite(arm, "Muscle", assets.Sprite(asset::SPRITE_MUSCLE_BULGE), ARM_MUSCLE, 13);
    const float s = Level3Player::MUSCLE_SCALE + Level3Player::MUSCLE_SCALE_PER_MASS;
    muscle.GetTransform().SetLocalScale({s, s, 1.0f});
    player.m_hands.emplace_back(&arm);
    player.m_muscles.emplace_back(&muscle);
    player.m_standDumbbells.emplace_back(&MakeDumbbell(
        arm, assets, "Dumbbell", asset::SPRITE_DUMBBELL_BAR, ARM_HAND, {0.0f, 1.0f}, 14));

    // The fallen dumbbells lie on the floor at the ends of the bench.
    Dumbbell& fallen =
        MakeDumbbell(playerObject, assets, side < 0 ? "FallenLeft" : "FallenRight",
                     asset::SPRITE_DUMBBELL_BAR_FALLEN,
                     {1.45f * static_cast<float>(side), TRAINEE_FLOOR_Y + 0.15f}, {1.0f, 0.0f}, 14);
    fallen.Object().SetActive(false);
    player.m_hurtDumbbells.emplace_back(&fallen);

    SceneObject& arrow = scene.CreateObject(side < 0 ? "ArrowLeftSide" : "ArrowRightSide");
    arrow.GetTransform().SetLocalPosition({4.2f * static_cast<float>(side), -1.2f, 0.0f});
    arrow.GetTransform().SetLocalScale({CHARACTER_SCALE, CHARACTER_SCALE, 1.0f});
    auto& arrowClip = AddClip<SpriteClip>(arrow, assets, asset::SPRITE_MUSCLE_ARROW_SHEET, 10);
    arrowClip.m_isPaused = true;
    arrow.GetComponent<engine::SpriteRenderer>()->sprite =
        FirstFrame(assets, asset::SPRITE_MUSCLE_ARROW_SHEET);
    player.m_arrows.emplace_back(&arrowClip);
  }
  level.m_player = &player;

  LevelScreens screens = BuildLevelScreens(scene, "");
  level.m_levelFailedUI = screens.failed;
}

ScenePictures BasketballPictures() {
  ScenePictures list;
  list.sheets = {{asset::SPRITE_BASKETBALL_PLAYER_SHEET, PLAYER_PIVOT_OFFSET},
                 {asset::SPRITE_BASKETBALL_ARM_SHEET},
                 {asset::SPRITE_BASKETBALL_PALM_SHEET}};
  list.pictures = {asset::PROP_BG_COURT, asset::PROP_BASKETBALL};
  AddLevelScreenPictures(list, {2, 3});
  return list;
}

ScenePictures MusclePictures() {
  ScenePictures list;
  list.sheets = {{asset::SPRITE_MUSCLE_PLAYER_SHEET},
                 {asset::SPRITE_MUSCLE_FACE_SHEET},
                 {asset::SPRITE_MUSCLE_ARM_SHEET},
                 {asset::SPRITE_MUSCLE_ARROW_SHEET}};
  list.pictures = {asset::PROP_BG_GYM,          asset::SPRITE_GYM_SIGN,
                   asset::SPRITE_MUSCLE_BULGE,  asset::SPRITE_DUMBBELL_BAR,
                   asset::SPRITE_DUMBBELL_DISC, asset::SPRITE_DUMBBELL_BAR_FALLEN};
  AddLevelScreenPictures(list, {4});
  return list;
}

}  // namespace game
