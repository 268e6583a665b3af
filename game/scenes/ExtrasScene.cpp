#include "game/scenes/ExtrasScene.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/physics3d/BoxCollider3D.h"
#include "engine/physics3d/Rigidbody3D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/dragdrop/DragDrop.h"
#include "game/dragdrop/ToyBox.h"
#include "game/dragdrop/ToyCrate.h"
#include "game/localisation/SpriteLangeAdapter.h"
#include "game/localisation/TextLangeAdapter.h"
#include "game/localisation/UILangeAdapter.h"
#include "game/scenekit/AssetNames.h"
#include "game/scenekit/SceneAssets.h"
#include "game/scenekit/SceneKit.h"
#include "game/screens/RewardScreens.h"
#include "game/screens/UIAdapter.h"
#include "game/screens/UIEndAnim.h"
#include "game/screens/UIExtras.h"
#include "game/screens/UIInfos.h"
#include "game/screens/UILevelCompleted.h"
#include "game/screens/UILevelSelected.h"
#include "game/screens/UIRewardTime.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using Action = engine::Callback<void()>;
using kit::INK;

// Used for the crate count on its plate; the other texts of this scene are drawn in INK.
const engine::Color ON_DARK = engine::Color::White();

// Four cards a row fit the narrowest view (4:3, 960 canvas units across).
constexpr Vec2 CARD_SIZE{228.0f, 200.0f};
constexpr float CARD_STEP = 234.0f;

// The toy box, in world units (the view is 17.8 x 10, centred on the origin). The floor's top is
// 1.5 units above the view's bottom; the truck picture is 5 x 2.4 units with its load bed's top
// 0.08 above its centre and its wheels' bottom 1.16 below.
constexpr float FLOOR_TOP = -3.5f;
constexpr float TRUCK_X = 4.0f;
constexpr float TRUCK_Y = FLOOR_TOP + 1.16f;
constexpr float BED_TOP = TRUCK_Y + 0.08f;
constexpr float DEPTH = 6.0f;
// The crate picture is 1.5 units; crates are drawn and collide at 0.8 of it. The crate in it is
// 0.98 units square, its centre 0.215 below the picture's (it stands where the escape crate
// does, over the room its grass took): the box collides as the crate drawn, so that a crate lying
// on its side or on another rests on what it lies on instead of above it.
constexpr float CRATE_SCALE = 0.8f;
constexpr float CRATE_SIDE = 0.98f;
constexpr float CRATE_DROP = 0.215f;
constexpr float CRATE_XS[] = {-7.0f, -5.3f, -3.6f};
// The contact shadow's picture is 1.2 units wide; under a crate it is a little wider than the
// crate drawn.
constexpr float SHADOW_SCALE = 0.75f;

// Makes a text that starts out in English and gives its adapter both wordings, so the adapter can
// change the words with the language.
SceneObject& MakeLangText(SceneObject& parent, const std::string& name, const std::string& en,
                          const std::string& cn, float fontSize, Vec2 anchor, Vec2 position,
                          Vec2 size, engine::Color color = INK) {
  SceneObject& object = kit::MakeText(parent, name, en, fontSize, anchor, position, size, color);
  auto& adapter = object.AddComponent<TextLangeAdapter>();
  adapter.m_enString = en;
  adapter.m_cnString = cn;
  return object;
}

// Adds a picture to a card. It ignores presses, so a tap on the picture still reaches the card's
// button beneath it. `sprite` may be null when AddLangPicture is to supply the picture.
SceneObject& MakePreview(SceneObject& card, const std::string& name,
                         std::shared_ptr<engine::Sprite> sprite, Vec2 position, Vec2 size) {
  SceneObject& preview = kit::MakeImage(card, name, std::move(sprite), kit::CENTER, position, size);
  preview.GetComponent<engine::Image>()->raycastTarget = false;
  return preview;
}

// Loads the picture of both languages at once, English first and Chinese second. The object must
// already have its image, since none is added here.
UILangeAdapter& AddLangPicture(SceneObject& object, SceneAssets& assets, const std::string& stem) {
  auto& adapter = object.AddComponent<UILangeAdapter>();
  adapter.m_sprites = {assets.Sprite(stem + "_en.png"), assets.Sprite(stem + "_cn.png")};
  return adapter;
}

// A card of the gallery at `position`, with its caption under the preview the caller adds.
SceneObject& MakeCard(SceneObject& parent, SceneAssets& assets, const std::string& name,
                      Vec2 position, const std::string& en, const std::string& cn,
                      const Action& action) {
  SceneObject& card = kit::MakeButton(parent, name, assets.Sprite(asset::UI_PANEL_CARD),
                                      kit::CENTER, position, CARD_SIZE);
  SceneObject& caption = MakeLangText(card, name + "Caption", en, cn, 24.0f, kit::CENTER,
                                      {0.0f, -68.0f}, {216.0f, 44.0f});
  caption.GetComponent<engine::Text>()->raycastTarget = false;
  card.GetComponent<engine::Button>()->onClick.Add(action);
  return card;
}

void BuildCards(SceneObject& canvas, SceneAssets& assets, UIExtras& extras) {
  SceneObject& grid = kit::MakeRect(canvas, "ExtrasCards", kit::CENTER, {0.0f, -45.0f},
                                    {4.0f * CARD_STEP, 2.0f * CARD_SIZE.y + 30.0f});
  // Four cards above, three below in the middle.
  const float top[] = {-1.5f * CARD_STEP, -0.5f * CARD_STEP, 0.5f * CARD_STEP, 1.5f * CARD_STEP};
  const float bottom[] = {-CARD_STEP, 0.0f, CARD_STEP};
  const float ys[] = {108.0f, -108.0f};

  SceneObject& complete =
      MakeCard(grid, assets, "CardLevelComplete", {top[0], ys[0]}, "Level end: win", "结算：过关",
               Action::Bind<&UIExtras::OpenLevelComplete>(&extras));
  AddLangPicture(
      MakePreview(complete, "CardLevelCompletePreview", nullptr, {0.0f, 25.0f}, {212.0f, 51.0f}),
      assets, asset::UI_TITLE_LEVEL_COMPLETE_PAIR);

  SceneObject& failed =
      MakeCard(grid, assets, "CardLevelFailed", {top[1], ys[0]}, "Level end: failed", "结算：失败",
               Action::Bind<&UIExtras::OpenLevelFailed>(&extras));
  AddLangPicture(
      MakePreview(failed, "CardLevelFailedPreview", nullptr, {0.0f, 25.0f}, {212.0f, 51.0f}),
      assets, asset::UI_TITLE_LEVEL_FAILED_PAIR);

  SceneObject& completed =
      MakeCard(grid, assets, "CardLevelCompleted", {top[2], ys[0]}, "Level completed", "过关画面",
               Action::Bind<&UIExtras::OpenLevelCompleted>(&extras));
  MakePreview(completed, "CardLevelCompletedPreview", assets.Sprite(asset::UI_END_WIN),
              {0.0f, 25.0f}, {120.0f, 120.0f});

  SceneObject& selected =
      MakeCard(grid, assets, "CardLevelSelected", {top[3], ys[0]}, "Level select", "选择关卡",
               Action::Bind<&UIExtras::OpenLevelSelected>(&extras));
  MakePreview(selected, "CardLevelSelectedPreview", assets.Sprite(asset::UI_COIN_CHEST),
              {0.0f, 25.0f}, {100.0f, 81.0f});

  SceneObject& endAnim = MakeCard(grid, assets, "CardEndAnim", {bottom[0], ys[1]}, "End animation",
                                  "结束动画", Action::Bind<&UIExtras::PlayEndAnim>(&extras));
  MakePreview(endAnim, "CardEndAnimWin", assets.Sprite(asset::UI_END_WIN), {-52.0f, 25.0f},
              {100.0f, 100.0f});
  MakePreview(endAnim, "CardEndAnimLose", assets.Sprite(asset::UI_END_LOSE), {52.0f, 25.0f},
              {100.0f, 100.0f});

  SceneObject& time = MakeCard(grid, assets, "CardTimeOffer", {bottom[1], ys[1]}, "Time offer",
                               "时间奖励", Action::Bind<&UIExtras::OpenTimeOffer>(&extras));
  AddLangPicture(MakePreview(time, "CardTimeOfferPreview", nullptr, {0.0f, 25.0f}, {212.0f, 48.0f}),
                 assets, asset::UI_BUTTON_REWARD_PAIR);

  SceneObject& toy = MakeCard(grid, assets, "CardToyBox", {bottom[2], ys[1]}, "Toy box", "玩具箱",
                              Action::Bind<&UIExtras::OpenToyBox>(&extras));
  MakePreview(toy, "CardToyBoxTruck", assets.Sprite(asset::PROP_TOY_TRUCK), {20.0f, 20.0f},
              {170.0f, 82.0f});
  MakePreview(toy, "CardToyBoxCrate", assets.Sprite(asset::PROP_ESCAPE_CENTER_0), {-78.0f, 38.0f},
              {60.0f, 60.0f});
}

// The title's level-selection panel (no level of these games is chosen from it): the coin
// information and a close button, the only thing it does.
UILevelSelected& BuildLevelSelected(SceneObject& canvas, SceneAssets& assets) {
  SceneObject& panel = kit::MakeStretch(canvas, "LevelSelectedPanel");
  // The dim takes presses, so the cards under the panel do not react.
  kit::AddImage(panel, nullptr, kit::DIM);
  auto& selected = panel.AddComponent<UILevelSelected>();
  SceneObject& board =
      kit::MakeImage(panel, "LevelSelectedBoard", assets.Sprite(asset::UI_PANEL_BOARD), kit::CENTER,
                     {0.0f, -10.0f}, {600.0f, 420.0f});
  MakeLangText(board, "LevelSelectedTitle", "Choose a level", "选择关卡", 44.0f, kit::CENTER,
               {0.0f, 130.0f}, {480.0f, 64.0f})
      .GetComponent<engine::Text>()
      ->raycastTarget = false;
  // The coin chest, as on the title, named but not counted: nothing keeps coins.
  SceneObject& coins =
      kit::MakeRect(board, "LevelSelectedCoins", kit::CENTER, {0.0f, 20.0f}, {440.0f, 94.0f});
  kit::MakeImage(coins, "LevelSelectedChest", assets.Sprite(asset::UI_COIN_CHEST), kit::CENTER,
                 {-150.0f, 0.0f}, {116.0f, 94.0f});
  SceneObject& line =
      MakeLangText(coins, "LevelSelectedCoinText", "Your coin chest", "你的金币宝箱", 32.0f,
                   kit::CENTER, {60.0f, 0.0f}, {300.0f, 56.0f});
  line.GetComponent<engine::Text>()->raycastTarget = false;
  auto& infos = coins.AddComponent<UIInfos>();
  infos.m_coinText = line.GetComponent<engine::Text>();
  selected.m_infosUI = &infos;
  MakeLangText(board, "LevelSelectedHint", "Every game is endless: pick one on the title.",
               "每个游戏都没有尽头：在标题画面选一个吧。", 26.0f, kit::CENTER, {0.0f, -90.0f},
               {520.0f, 80.0f})
      .GetComponent<engine::Text>()
      ->raycastTarget = false;
  SceneObject& close =
      kit::MakeButton(board, "ButtonCloseLevelSelected", assets.Sprite(asset::UI_BUTTON_CLOSE),
                      kit::CENTER, {275.0f, 185.0f}, {76.0f, 84.0f});
  close.GetComponent<engine::Button>()->onClick.Add(
      Action::Bind<&UILevelSelected::Close>(&selected));
  panel.SetActive(false);
  return selected;
}

// Makes an invisible solid block: a collider with no renderer and no rigid body. `position` is the
// block's centre in world space even when the parent has been moved, which is why the truck's
// boxes are given as TRUCK_X plus an offset.
SceneObject& MakeBox(SceneObject& parent, const std::string& name, Vec3 position, Vec3 size) {
  SceneObject& box = parent.CreateChild(name);
  box.GetTransform().SetPosition(position);
  box.AddComponent<engine::BoxCollider3D>(engine::BoxCollider3DDef{.size = size});
  return box;
}

// The toy box's world: the playroom, its floor and walls, the truck and the crates.
ToyBox& BuildToyBoxWorld(engine::Scene& scene, SceneAssets& assets) {
  SceneObject& root = scene.CreateObject("ToyBox");
  auto& toyBox = root.AddComponent<ToyBox>();

  SceneObject& room = root.CreateChild("ToyRoom");
  room.AddComponent<engine::SpriteRenderer>(assets.Sprite(asset::PROP_TOY_ROOM)).sortingOrder =
      -100;

  MakeBox(root, "Floor", {0.0f, FLOOR_TOP - 0.75f, 0.0f}, {24.0f, 1.5f, DEPTH});
  MakeBox(root, "WallLeft", {-9.4f, 0.0f, 0.0f}, {1.0f, 20.0f, DEPTH});
  MakeBox(root, "WallRight", {9.4f, 0.0f, 0.0f}, {1.0f, 20.0f, DEPTH});

  SceneObject& truck = root.CreateChild("ToyTruck");
  truck.GetTransform().SetPosition({TRUCK_X, TRUCK_Y, 0.0f});
  truck.AddComponent<engine::SpriteRenderer>(assets.Sprite(asset::PROP_TOY_TRUCK)).sortingOrder = 0;
  // The load bed, from the floor to the bed's top over the left 3.18 units of the picture: the
  // surface a crate must rest on to count.
  MakeBox(truck, "LoadBed_overlap", {TRUCK_X - 0.79f, (FLOOR_TOP + BED_TOP) / 2.0f, 0.0f},
          {3.18f, BED_TOP - FLOOR_TOP, 2.0f});
  MakeBox(truck, "TruckCab", {TRUCK_X + 1.55f, FLOOR_TOP + 0.98f, 0.0f}, {1.5f, 1.96f, 2.0f});

  for (std::size_t i = 0; i < std::size(CRATE_XS); ++i) {
    const std::string name = "Crate" + std::to_string(i);
    // The shadow is not the crate's child, so it never turns with it; the crate keeps it under
    // itself, over the floor and the truck and under the crates.
    SceneObject& shadow = root.CreateChild(name + "Shadow");
    shadow.GetTransform().SetPosition({CRATE_XS[i], FLOOR_TOP, 0.0f});
    shadow.GetTransform().SetLocalScale({SHADOW_SCALE, SHADOW_SCALE, 1.0f});
    shadow.AddComponent<engine::SpriteRenderer>(assets.Sprite(asset::PROP_TOY_CRATE_SHADOW))
        .sortingOrder = 4;
    SceneObject& crate = root.CreateChild(name);
    crate.layer = DragDrop::PICK_LAYER;
    crate.GetTransform().SetPosition(
        {CRATE_XS[i], FLOOR_TOP + (CRATE_SIDE / 2.0f + CRATE_DROP) * CRATE_SCALE, 0.0f});
    crate.GetTransform().SetLocalScale({CRATE_SCALE, CRATE_SCALE, CRATE_SCALE});
    crate.AddComponent<engine::SpriteRenderer>(assets.Sprite(asset::PROP_TOY_CRATE)).sortingOrder =
        5;
    // The view looks along z: crates stay in its plane and turn only about z, so their picture
    // always shows them as they lie.
    crate.AddComponent<engine::Rigidbody3D>(engine::Rigidbody3DDef{
        .linearFactor = {1.0f, 1.0f, 0.0f}, .angularFactor = {0.0f, 0.0f, 1.0f}});
    crate.AddComponent<engine::BoxCollider3D>(engine::BoxCollider3DDef{
        .size = {CRATE_SIDE, CRATE_SIDE, CRATE_SIDE}, .center = {0.0f, -CRATE_DROP, 0.0f}});
    auto& drag = crate.AddComponent<ToyCrate>();
    drag.m_shadow = &shadow;
    toyBox.m_crates.emplace_back(&drag);
  }

  // The loaded truck's moment: its chime, and the sparkle over the load bed.
  toyBox.m_loadedSound = assets.Sound(asset::SOUND_TOY_BOX_LOADED);
  SceneObject& sparkle = root.CreateChild("ToyBoxSparkle");
  sparkle.GetTransform().SetPosition({TRUCK_X - 0.79f, BED_TOP + 1.3f, 0.0f});
  sparkle.AddComponent<engine::SpriteRenderer>(assets.Sprite(asset::PROP_TOY_SPARKLE))
      .sortingOrder = 20;
  sparkle.SetActive(false);
  toyBox.m_sparkle = &sparkle;

  // The sign on the wall carries words, so it follows the language.
  SceneObject& sign = root.CreateChild("ToyBoxSign");
  sign.GetTransform().SetPosition({-1.2f, 1.6f, 0.0f});
  sign.AddComponent<engine::SpriteRenderer>().sortingOrder = -50;
  auto& signClip = sign.AddComponent<SpriteLangeAdapter>();
  signClip.m_textureAtlas = assets.Texture(asset::SPRITE_TOY_BOX_SIGN);
  signClip.m_atlasJsonPath = asset::SPRITE_TOY_BOX_SIGN_ATLAS;

  root.SetActive(false);
  return toyBox;
}

SceneObject& BuildToyBoxCanvas(engine::Scene& scene, SceneAssets& assets, UIExtras& extras,
                               ToyBox& toyBox) {
  SceneObject& canvas = kit::MakeCanvas(scene, "ToyBoxCanvas", 10);
  SceneObject& safeArea = kit::MakeStretch(canvas, "ToyBoxSafeArea");
  safeArea.AddComponent<UIAdapter>().m_mode = UIAdapter::AdapterMode::all;
  SceneObject& back =
      kit::MakeButton(safeArea, "ButtonToyBoxBack", assets.Sprite(asset::UI_BUTTON_BACK),
                      kit::TOP_LEFT, {70.0f, -68.0f}, {88.0f, 95.0f});
  back.GetComponent<engine::Button>()->onClick.Add(Action::Bind<&UIExtras::CloseToyBox>(&extras));
  SceneObject& plate =
      kit::MakeImage(safeArea, "ToyBoxCountPlate", assets.Sprite(asset::UI_SCORE_PLATE), kit::TOP,
                     {0.0f, -62.0f}, {380.0f, 84.0f});
  plate.GetComponent<engine::Image>()->raycastTarget = false;
  SceneObject& count = kit::MakeText(plate, "ToyBoxCount", "", 34.0f, kit::CENTER, {0.0f, 2.0f},
                                     {360.0f, 64.0f}, ON_DARK);
  count.GetComponent<engine::Text>()->wrap = engine::TextWrap::SingleLine;
  toyBox.m_countText = count.GetComponent<engine::Text>();
  SceneObject& hint =
      MakeLangText(safeArea, "ToyBoxHint", "Drag the crates onto the truck!", "把箱子拖到卡车上！",
                   30.0f, kit::TOP, {0.0f, -140.0f}, {700.0f, 48.0f});
  hint.GetComponent<engine::Text>()->raycastTarget = false;
  toyBox.m_hintText = &hint;
  SceneObject& loaded =
      MakeLangText(safeArea, "ToyBoxLoaded", "All aboard! The truck is loaded!",
                   "全部装好啦！卡车出发！", 34.0f, kit::TOP, {0.0f, -140.0f}, {700.0f, 52.0f});
  loaded.GetComponent<engine::Text>()->raycastTarget = false;
  loaded.GetComponent<engine::Text>()->wrap = engine::TextWrap::SingleLine;
  loaded.SetActive(false);
  toyBox.m_loadedText = &loaded;
  canvas.SetActive(false);
  return canvas;
}

}  // namespace

void BuildExtrasScene(engine::Scene& scene) {
  SceneAssets& assets = SceneAssets::Of(scene.GetEngine());
  SceneObject& canvas = kit::MakeCanvas(scene, "ExtrasCanvas", 0);
  SceneObject& background = kit::MakeStretch(canvas, "ExtrasBackground");
  kit::AddImage(background, assets.Sprite(asset::UI_TITLE_BG)).raycastTarget = false;
  auto& extras = canvas.AddComponent<UIExtras>();
  extras.m_gallery = &canvas;

  SceneObject& safeArea = kit::MakeStretch(canvas, "ExtrasSafeArea");
  safeArea.AddComponent<UIAdapter>().m_mode = UIAdapter::AdapterMode::all;
  SceneObject& back =
      kit::MakeButton(safeArea, "ButtonExtrasBack", assets.Sprite(asset::UI_BUTTON_BACK),
                      kit::TOP_LEFT, {70.0f, -68.0f}, {88.0f, 95.0f});
  back.GetComponent<engine::Button>()->onClick.Add(Action::Bind<&UIExtras::BackTitle>(&extras));
  SceneObject& title = MakeLangText(safeArea, "ExtrasTitle", "Extras", "画廊", 56.0f, kit::TOP,
                                    {0.0f, -70.0f}, {600.0f, 80.0f}, INK);
  title.GetComponent<engine::Text>()->raycastTarget = false;

  BuildCards(canvas, assets, extras);

  // The screens open over the cards.
  // No level is behind them here: their restart only closes them.
  UILevelEnd& complete = BuildLevelEnd(canvas, assets, UILevelEnd::Types::LevelComplete);
  UILevelEnd& failed = BuildLevelEnd(canvas, assets, UILevelEnd::Types::LevelFailed);
  complete.m_levelBehind = false;
  failed.m_levelBehind = false;
  extras.m_levelComplete = &complete;
  extras.m_levelFailed = &failed;
  extras.m_levelCompleted = &BuildLevelCompleted(canvas, assets).Object();
  extras.m_endAnim = &BuildEndAnim(canvas, assets);
  extras.m_timeOffer = &BuildTimeOffer(canvas, assets).Object();
  extras.m_levelSelected = &BuildLevelSelected(canvas, assets).Object();

  ToyBox& toyBox = BuildToyBoxWorld(scene, assets);
  extras.m_toyBox = &toyBox.Object();
  extras.m_toyBoxUI = &BuildToyBoxCanvas(scene, assets, extras, toyBox);
}

}  // namespace game
