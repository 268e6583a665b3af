#include "game/screens/LevelScreens.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/UILangeAdapter.h"
#include "game/scenekit/AssetNames.h"
#include "game/scenekit/SceneAssets.h"
#include "game/scenekit/SceneKit.h"
#include "game/screens/UIAdapter.h"
#include "game/screens/UIControl.h"
#include "game/screens/UILevelFailed.h"
#include "game/screens/UITips.h"

namespace game {
namespace {

using engine::Vec2;
using kit::DIM;
using kit::INK;

constexpr int LEVEL_CANVAS_ORDER = 100;  // above the world, below the loading overlay
constexpr float SCORE_FONT = 40.0f;
// The band behind the tips' keys line: the dim's ink, nearly opaque.
const engine::Color KEYS_BAND = engine::Color::Hex(0x1E1E28, 0.85f);
// The tip card (its picture is 760 x 260), from just under the score plate down to a third of the
// view.
constexpr Vec2 TIP_CARD_AT{0.0f, 135.0f};
constexpr Vec2 TIP_CARD_SIZE{660.0f, 226.0f};

// An image showing `stem`_en.png or `stem`_cn.png by the language.
engine::SceneObject& MakeLangImage(engine::SceneObject& parent, const std::string& name,
                                   const std::string& stem, Vec2 anchor, Vec2 position, Vec2 size) {
  engine::SceneObject& object = kit::MakeImage(parent, name, nullptr, anchor, position, size);
  object.GetComponent<engine::Image>()->aspect = engine::ImageAspect::Preserve;
  object.AddComponent<UILangeAdapter>().m_pictureStem = stem;
  return object;
}

// A score written over the empty right part of a labelled plate.
engine::Text& AddPlateScore(engine::SceneObject& plate, const std::string& name) {
  engine::SceneObject& holder =
      kit::MakeRect(plate, name, {0.68f, 0.5f}, {0.0f, 2.0f}, {190.0f, 60.0f});
  engine::Text& text = kit::AddText(holder, "0", SCORE_FONT, INK);
  text.wrap = engine::TextWrap::SingleLine;
  return text;
}

engine::Ref<UIControl> BuildControl(engine::SceneObject& canvas, SceneAssets& assets,
                                    const std::string& scoreUnit) {
  engine::SceneObject& panel = kit::MakeStretch(canvas, "ControlPanel");
  // The score and the back button along the top keep clear of a phone's notch and bars.
  panel.AddComponent<UIAdapter>().m_mode = UIAdapter::AdapterMode::all;
  auto& control = panel.AddComponent<UIControl>();
  control.scoreUnit = scoreUnit;

  engine::SceneObject& plate = MakeLangImage(panel, "ScorePlate", asset::UI_PLATE_SCORE_PAIR,
                                             kit::TOP, {0.0f, -62.0f}, {340.0f, 84.0f});
  control.m_scoreText = &AddPlateScore(plate, "ScoreText");

  engine::SceneObject& back =
      kit::MakeButton(panel, "ButtonBack", assets.Sprite(asset::UI_BUTTON_BACK), kit::TOP_LEFT,
                      {70.0f, -68.0f}, {88.0f, 95.0f});
  back.GetComponent<engine::Button>()->onClick.Add(
      engine::Callback<void()>::Bind<&UIControl::BackTitle>(&control));
  return control;
}

engine::Ref<UITips> BuildTips(engine::SceneObject& canvas) {
  engine::SceneObject& panel = kit::MakeStretch(canvas, "TipsPanel");
  // The dim lets presses through: the press that dismisses the tip also reaches the level.
  kit::AddImage(panel, nullptr, DIM).raycastTarget = false;
  auto& tips = panel.AddComponent<UITips>();
  // Every game's characters stand in the lower middle of the view, between about a third of the
  // way down and the last sixth: the tip and its keys line sit above them, under the score, and
  // the start label below their feet, so nothing of the tip is drawn over them.
  for (int i = 0; i < 5; ++i) {
    const std::string index = std::to_string(i);
    engine::SceneObject& tip = MakeLangImage(panel, "Tip" + index, asset::UI_TIP_PREFIX + index,
                                             kit::CENTER, TIP_CARD_AT, TIP_CARD_SIZE);
    tip.GetComponent<engine::Image>()->raycastTarget = false;
    tip.SetActive(false);
    tips.m_tips.emplace_back(&tip);
  }
  // The keys of the tip's gesture, white right under the tip, on a dark band of its own: the dim
  // alone leaves the street behind the line showing through.
  engine::SceneObject& keysBand =
      kit::MakeRect(panel, "TipKeysBand", kit::CENTER,
                    {0.0f, TIP_CARD_AT.y - TIP_CARD_SIZE.y / 2.0f - 18.0f}, {1100.0f, 32.0f});
  kit::AddImage(keysBand, nullptr, KEYS_BAND).raycastTarget = false;
  keysBand.SetActive(false);
  tips.m_keysBand = &keysBand;
  engine::SceneObject& keys =
      kit::MakeRect(keysBand, "TipKeys", kit::CENTER, {0.0f, 2.0f}, {1100.0f, 30.0f});
  engine::Text& keysText = kit::AddText(keys, "", 24.0f, engine::Color::Hex(0xFFFFFF));
  keysText.wrap = engine::TextWrap::SingleLine;
  tips.m_keysText = &keysText;
  engine::SceneObject& start = MakeLangImage(panel, "TapToStart", asset::UI_LABEL_TAP_TO_START_PAIR,
                                             kit::CENTER, {0.0f, -305.0f}, {400.0f, 72.0f});
  start.GetComponent<engine::Image>()->raycastTarget = false;
  return tips;
}

engine::Ref<UILevelFailed> BuildFailed(engine::SceneObject& canvas, SceneAssets& assets,
                                       const std::string& scoreUnit) {
  engine::SceneObject& panel = kit::MakeStretch(canvas, "LevelFailedPanel");
  // This dim does take presses, so nothing of the level under the screen reacts.
  kit::AddImage(panel, nullptr, DIM);
  auto& failed = panel.AddComponent<UILevelFailed>();
  failed.scoreUnit = scoreUnit;

  engine::SceneObject& board = MakeLangImage(panel, "FailedBoard", asset::UI_PANEL_FAILED_PAIR,
                                             kit::CENTER, {0.0f, 10.0f}, {680.0f, 500.0f});
  // This run's score over the best, both left of centre, so the new-best mark fits beside them
  // without hiding a number.
  engine::SceneObject& runPlate = MakeLangImage(board, "RunPlate", asset::UI_PLATE_SCORE_PAIR,
                                                kit::CENTER, {-60.0f, 110.0f}, {340.0f, 84.0f});
  failed.m_runScoreText = &AddPlateScore(runPlate, "RunScoreText");
  engine::SceneObject& plate = MakeLangImage(board, "BestPlate", asset::UI_PLATE_BEST_PAIR,
                                             kit::CENTER, {-60.0f, 15.0f}, {340.0f, 84.0f});
  failed.m_bestScoreText = &AddPlateScore(plate, "BestScoreText");
  engine::SceneObject& mark = MakeLangImage(board, "NewBestMark", asset::UI_MARK_NEW_BEST_PAIR,
                                            kit::CENTER, {205.0f, 62.0f}, {230.0f, 120.0f});
  mark.GetComponent<engine::Image>()->raycastTarget = false;
  mark.SetActive(false);
  failed.m_newBestMark = &mark;
  failed.m_newBestSound = assets.Sound(asset::SOUND_NEW_BEST);

  engine::SceneObject& replay =
      kit::MakeButton(board, "ButtonReplay", assets.Sprite(asset::UI_BUTTON_REPLAY), kit::CENTER,
                      {-225.0f, -120.0f}, {126.0f, 134.0f});
  replay.GetComponent<engine::Button>()->onClick.Add(
      engine::Callback<void()>::Bind<&UILevelFailed::Replay>(&failed));
  // Most players play again: the keys and the gamepad start on Replay, not on the middle button.
  replay.GetComponent<engine::Button>()->focusFirst = true;

  engine::SceneObject& next =
      kit::MakeButton(board, "ButtonNextGame", assets.Sprite(asset::UI_BUTTON_NEXT), kit::CENTER,
                      {0.0f, -120.0f}, {300.0f, 105.0f});
  next.GetComponent<engine::Button>()->onClick.Add(
      engine::Callback<void()>::Bind<&UILevelFailed::NextGame>(&failed));
  auto label = [&](const std::string& name, const std::string& stem) {
    engine::SceneObject& l =
        MakeLangImage(next, name, stem, kit::CENTER, {0.0f, 4.0f}, {260.0f, 60.0f});
    l.GetComponent<engine::Image>()->raycastTarget = false;
    l.SetActive(false);
    return engine::Ref<engine::SceneObject>(&l);
  };
  failed.m_SpyonText = label("LabelNextSpyOn", asset::UI_LABEL_NEXT_SPYON_PAIR);
  failed.m_runText = label("LabelNextEscape", asset::UI_LABEL_NEXT_ESCAPE_PAIR);
  failed.m_backText = label("LabelBackMenu", asset::UI_LABEL_BACK_MENU_PAIR);

  engine::SceneObject& leaderboard =
      kit::MakeButton(board, "ButtonFailedLeaderboard", assets.Sprite(asset::UI_BUTTON_LEADERBOARD),
                      kit::CENTER, {225.0f, -120.0f}, {112.0f, 120.0f});
  // A phone opens its platform's leaderboards; a plain computer has none and shows the best scores
  // it keeps itself.
  const engine::Device* device = canvas.GetEngine().Find<engine::Device>();
  leaderboard.GetComponent<engine::Button>()->onClick.Add(
      device && device->IsPhone()
          ? engine::Callback<void()>::Bind<&UILevelFailed::Leaderboard>(&failed)
          : engine::Callback<void()>::Bind<&UILevelFailed::BestScores>(&failed));
  failed.m_leaderboardButton = &leaderboard;

  panel.SetActive(false);
  return failed;
}

}  // namespace

LevelScreens BuildLevelScreens(engine::Scene& scene, const std::string& scoreUnit) {
  SceneAssets& assets = SceneAssets::Of(scene.GetEngine());
  engine::SceneObject& canvas = kit::MakeCanvas(scene, "LevelCanvas", LEVEL_CANVAS_ORDER);
  // Later children draw on top: the display, then the tips over it, then the failed screen.
  LevelScreens screens;
  screens.control = BuildControl(canvas, assets, scoreUnit);
  screens.tips = BuildTips(canvas);
  screens.failed = BuildFailed(canvas, assets, scoreUnit);
  return screens;
}

void AddLevelScreenPictures(ScenePictures& list, std::initializer_list<int> tips) {
  const auto both = [&](const std::string& stem) {
    list.pictures.push_back(UILangeAdapter::PictureFor(stem));
  };
  both(asset::UI_PLATE_SCORE_PAIR);
  list.pictures.push_back(asset::UI_BUTTON_BACK);
  for (int i : tips)
    both(asset::UI_TIP_PREFIX + std::to_string(i));
  both(asset::UI_LABEL_TAP_TO_START_PAIR);
  // The failed screen's worded pictures are decoded when it first shows, seconds after the load,
  // so they do not add to the load's peak of memory.
  list.pictures.push_back(asset::UI_BUTTON_REPLAY);
  list.pictures.push_back(asset::UI_BUTTON_NEXT);
  list.pictures.push_back(asset::UI_BUTTON_LEADERBOARD);
}

}  // namespace game
