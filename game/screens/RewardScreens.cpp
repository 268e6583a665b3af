#include "game/screens/RewardScreens.h"

#include "engine/core/Engine.h"
#include "engine/ui/AnimatorState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/Clip.h"
#include "game/localisation/TextLangeAdapter.h"
#include "game/localisation/UILangeAdapter.h"
#include "game/scenekit/AssetNames.h"
#include "game/scenekit/SceneAssets.h"
#include "game/scenekit/SceneKit.h"
#include "game/screens/AdLoading.h"
#include "game/screens/Rewarder.h"
#include "game/screens/UICoinFlyAnim.h"
#include "game/screens/UIEndAnim.h"
#include "game/screens/UIInfos.h"
#include "game/screens/UILevelCompleted.h"
#include "game/screens/UIRewardCoin.h"
#include "game/screens/UIRewardTime.h"

namespace game {
namespace {

using engine::Vec2;
using Action = engine::Callback<void()>;
using kit::DIM;
using kit::INK;
using kit::ON_BUTTON;

// The multiplier bar's picture: seven segments of 100 px after an 8 px margin, 712 px in all.
constexpr Vec2 BAR_SIZE{712.0f, 92.0f};
constexpr float BAR_LENGTH = 700.0f;
// Offsets count from the bar's centre, so the first segment starts at -712 / 2 + 8 = -348. Adding
// BAR_LENGTH gives 352, the far end of the seventh segment. A bar picture with other margins or
// segments needs all three constants changed together.
constexpr float BAR_FIRST = -BAR_SIZE.x / 2.0f + 8.0f;

// The image is created with no sprite; the adapter picks one from the stem by language. The aspect
// mode stays at its default here, so `size` should match the proportions of the picture.
engine::SceneObject& MakeLangImage(engine::SceneObject& parent, const std::string& name,
                                   const std::string& stem, Vec2 anchor, Vec2 position, Vec2 size) {
  engine::SceneObject& object = kit::MakeImage(parent, name, nullptr, anchor, position, size);
  object.AddComponent<UILangeAdapter>().m_pictureStem = stem;
  return object;
}

// The object starts with the English string, and the adapter holds both wordings so it can set the
// one for the current language. The position is relative to the centre of `parent`; labels on
// buttons pass their own colour in place of INK.
engine::SceneObject& MakeLangText(engine::SceneObject& parent, const std::string& name,
                                  const std::string& en, const std::string& cn, float fontSize,
                                  Vec2 position, Vec2 size, engine::Color color = INK) {
  engine::SceneObject& object =
      kit::MakeText(parent, name, en, fontSize, kit::CENTER, position, size, color);
  auto& adapter = object.AddComponent<TextLangeAdapter>();
  adapter.m_enString = en;
  adapter.m_cnString = cn;
  return object;
}

// `button` must carry a Button component, as objects from kit::MakeButton do, because the pointer
// is used directly. The action is added to the event, so calling this twice on one button runs
// both actions.
void OnClick(engine::SceneObject& button, const Action& action) {
  button.GetComponent<engine::Button>()->onClick.Add(action);
}

// A close button that only hides `panel`.
void AddHideButton(engine::SceneObject& board, const std::string& name, SceneAssets& assets,
                   Vec2 position, engine::SceneObject& panel) {
  engine::SceneObject& close = kit::MakeButton(board, name, assets.Sprite(asset::UI_BUTTON_CLOSE),
                                               kit::CENTER, position, {76.0f, 84.0f});
  // The lambda captures a Ref by value, not the `panel` parameter, as it runs long after this
  // function has returned. A press does nothing if the Ref no longer yields an object.
  OnClick(close, Action::From([ref = engine::Ref<engine::SceneObject>(&panel)] {
            if (engine::SceneObject* p = ref.Get())
              p->SetActive(false);
          }));
}

// A dimmed full-canvas panel that takes presses, so nothing under it reacts.
engine::SceneObject& MakePanel(engine::SceneObject& canvas, const std::string& name) {
  engine::SceneObject& panel = kit::MakeStretch(canvas, name);
  kit::AddImage(panel, nullptr, DIM);
  return panel;
}

// The reward button with its not-ready indicator.
engine::SceneObject& MakeRewardButton(engine::SceneObject& board, const std::string& name,
                                      SceneAssets& assets, Vec2 position) {
  // Made without a sprite because the picture is worded: the language adapter added below supplies
  // it from the stem.
  engine::SceneObject& button =
      kit::MakeButton(board, name, nullptr, kit::CENTER, position, {460.0f, 104.0f});
  button.AddComponent<UILangeAdapter>().m_pictureStem = asset::UI_BUTTON_REWARD_PAIR;
  // The cover is a child of the button, so it moves, shows and hides with it, and callers need to
  // place and wire only the button.
  BuildAdLoading(button, assets);
  return button;
}

}  // namespace

// `around` is the middle of the coin cluster, measured from the centre of `parent`. The script
// sits on the outer object and the coins on an inner one, both stretched over the parent, so the
// coins' positions share the same origin as `around`.
UICoinFlyAnim& BuildCoinFly(engine::SceneObject& parent, SceneAssets& assets, Vec2 around) {
  engine::SceneObject& fly = kit::MakeStretch(parent, "CoinFly");
  auto& anim = fly.AddComponent<UICoinFlyAnim>();
  engine::SceneObject& content = kit::MakeStretch(fly, "CoinFlyContent");
  anim.m_listContent = &content;
  // Two loose rows of coins, a little apart, so each is seen arriving.
  for (int i = 0; i < REWARD_COINS; ++i) {
    // Columns run -1.5, -0.5, 0.5, 1.5, which centres four coins on `around`. The 18 px shift
    // staggers the rows: coin 0 lands at (-114 + 18, 40) = (-96, 40) and coin 4 at (-114 - 18,
    // -40) = (-132, -40). The layout holds eight places; with a larger REWARD_COINS, coin 8 would
    // lie exactly on coin 4.
    const float column = static_cast<float>(i % 4) - 1.5f;
    const float row = i < 4 ? 1.0f : -1.0f;
    const Vec2 at = around + Vec2{column * 76.0f + row * 18.0f, row * 40.0f};
    engine::SceneObject& coin =
        kit::MakeImage(content, "FlyingCoin" + std::to_string(i), assets.Sprite(asset::UI_COIN),
                       kit::CENTER, at, {64.0f, 64.0f});
    // The coins are decoration drawn over the screen, so they must not take presses meant for the
    // buttons beneath them.
    coin.GetComponent<engine::Image>()->raycastTarget = false;
    anim.m_coinList.emplace_back(&coin);
  }
  // Deactivating the outer object hides the whole cluster at once; the coins themselves stay
  // active and appear together when it is activated.
  fly.SetActive(false);
  return anim;
}

engine::SceneObject& BuildAdLoading(engine::SceneObject& button, SceneAssets& assets) {
  // The hourglass covers the button's video sign and stops short of its words.
  engine::SceneObject& cover =
      kit::MakeImage(button, "AdLoading", assets.Sprite(asset::UI_AD_LOADING), {0.0f, 0.5f},
                     {52.0f, 3.0f}, {76.0f, 76.0f});
  cover.GetComponent<engine::Image>()->raycastTarget = false;
  cover.AddComponent<AdLoading>();
  return cover;
}

UIRewardCoin& BuildCoinOffer(engine::SceneObject& canvas, SceneAssets& assets,
                             engine::SceneObject& coinCounter) {
  engine::SceneObject& panel = MakePanel(canvas, "CoinOfferPanel");
  auto& offer = panel.AddComponent<UIRewardCoin>();
  engine::SceneObject& board = MakeLangImage(panel, "CoinOfferBoard", asset::UI_PANEL_COINS_PAIR,
                                             kit::CENTER, {0.0f, -10.0f}, {600.0f, 460.0f});
  auto& infos = board.AddComponent<UIInfos>();
  offer.m_coinInfoUI = &infos;
  // The chest and a line about filling it, where a count of coins would promise a number that
  // nothing keeps.
  kit::MakeImage(board, "CoinOfferPicture", assets.Sprite(asset::UI_COIN_CHEST_LARGE), kit::CENTER,
                 {0.0f, 85.0f}, {150.0f, 123.0f});
  engine::SceneObject& line =
      MakeLangText(board, "CoinOfferText", "Watch an ad and fill your chest with coins!",
                   "看广告，让金币装满你的宝箱！", 28.0f, {0.0f, -5.0f}, {540.0f, 56.0f});
  infos.m_coinText = line.GetComponent<engine::Text>();
  offer.m_coinText = line.GetComponent<engine::Text>();
  engine::SceneObject& watch = MakeRewardButton(board, "ButtonWatchAd", assets, {0.0f, -110.0f});
  offer.m_rewardButton = &watch;
  OnClick(watch, Action::Bind<&UIRewardCoin::RequestReward>(&offer));
  engine::SceneObject& close =
      kit::MakeButton(board, "ButtonCloseCoinOffer", assets.Sprite(asset::UI_BUTTON_CLOSE),
                      kit::CENTER, {275.0f, 205.0f}, {76.0f, 84.0f});
  OnClick(close, Action::Bind<&UIRewardCoin::Close>(&offer));

  offer.m_coinFlyUI = &BuildCoinFly(panel, assets, {0.0f, -10.0f});
  offer.m_coinInfo = &coinCounter;
  panel.SetActive(false);
  return offer;
}

// Follows the coin offer's pattern without the coin parts: this reward is not paid in coins, so
// there is no counter, count text or flying cluster to hand to the script.
UIRewardTime& BuildTimeOffer(engine::SceneObject& canvas, SceneAssets& assets) {
  engine::SceneObject& panel = MakePanel(canvas, "TimeOfferPanel");
  auto& offer = panel.AddComponent<UIRewardTime>();
  engine::SceneObject& board = MakeLangImage(panel, "TimeOfferBoard", asset::UI_PANEL_TIME_PAIR,
                                             kit::CENTER, {0.0f, -10.0f}, {600.0f, 420.0f});
  MakeLangText(board, "TimeOfferText", "Out of time? Watch an ad to play on.",
               "时间不够？观看广告继续玩。", 30.0f, {0.0f, 50.0f}, {560.0f, 110.0f});
  engine::SceneObject& watch = MakeRewardButton(board, "ButtonWatchAdTime", assets, {0.0f, -95.0f});
  offer.m_rewardButton = &watch;
  OnClick(watch, Action::Bind<&UIRewardTime::RequestReward>(&offer));
  engine::SceneObject& close =
      kit::MakeButton(board, "ButtonCloseTimeOffer", assets.Sprite(asset::UI_BUTTON_CLOSE),
                      kit::CENTER, {275.0f, 185.0f}, {76.0f, 84.0f});
  // Closing goes through the script's own Close, not a plain hide as with AddHideButton, so the
  // script takes part in the dismissal.
  OnClick(close, Action::Bind<&UIRewardTime::Close>(&offer));
  panel.SetActive(false);
  return offer;
}

UILevelEnd& BuildLevelEnd(engine::SceneObject& canvas, SceneAssets& assets,
                          UILevelEnd::Types type) {
  engine::SceneObject& panel = MakePanel(canvas, "LevelEndPanel");
  auto& screen = panel.AddComponent<UILevelEnd>();
  screen.m_type = type;

  // Its own coin chest for the coins to fly into, where the chest sits on the title.
  engine::SceneObject& counter =
      kit::MakeImage(panel, "LevelEndCoins", assets.Sprite(asset::UI_COIN_CHEST), kit::TOP_LEFT,
                     {100.0f, -62.0f}, {116.0f, 94.0f});
  screen.m_coinInfo = &counter;

  engine::SceneObject& board =
      kit::MakeImage(panel, "LevelEndBoard", assets.Sprite(asset::UI_PANEL_BOARD), kit::CENTER,
                     {0.0f, 5.0f}, {760.0f, 470.0f});
  screen.m_winTitle =
      &MakeLangImage(board, "LevelCompleteTitle", asset::UI_TITLE_LEVEL_COMPLETE_PAIR, kit::CENTER,
                     {0.0f, 228.0f}, {620.0f, 150.0f});
  screen.m_failedTitle =
      &MakeLangImage(board, "LevelFailedTitle", asset::UI_TITLE_LEVEL_FAILED_PAIR, kit::CENTER,
                     {0.0f, 228.0f}, {620.0f, 150.0f});

  engine::SceneObject& bar =
      kit::MakeImage(board, "MultiplierBar", assets.Sprite(asset::UI_MULTIPLIER_BAR), kit::CENTER,
                     {0.0f, 80.0f}, BAR_SIZE);
  engine::SceneObject& arrow =
      kit::MakeImage(bar, "MultiplierArrow", assets.Sprite(asset::UI_MULTIPLIER_ARROW), kit::CENTER,
                     {BAR_FIRST, 72.0f}, {56.0f, 64.0f});
  arrow.GetComponent<engine::Image>()->raycastTarget = false;
  auto& rewarder = bar.AddComponent<Rewarder>();
  rewarder.m_arrow = &arrow;
  rewarder.m_moveDis = BAR_LENGTH;
  screen.m_rewarder = &rewarder;

  engine::SceneObject& coin =
      kit::MakeImage(board, "RewardCoinPicture", assets.Sprite(asset::UI_COIN_LARGE), kit::CENTER,
                     {-60.0f, -25.0f}, {88.0f, 88.0f});
  screen.m_coinImg = &coin;
  engine::SceneObject& amount = kit::MakeText(board, "RewardCoinText", "100", 48.0f, kit::CENTER,
                                              {50.0f, -25.0f}, {140.0f, 64.0f}, INK);
  amount.GetComponent<engine::Text>()->wrap = engine::TextWrap::SingleLine;
  screen.m_rewardCoinText = &amount;

  engine::SceneObject& reward = MakeRewardButton(board, "ButtonReward", assets, {0.0f, -140.0f});
  screen.m_rewardButton = &reward;
  OnClick(reward, Action::Bind<&UILevelEnd::RequestReward>(&screen));

  // Under the board, on the dim. Where no level is behind the screen, it only closes it.
  engine::SceneObject& noThanks = kit::MakeButton(panel, "ButtonNoThanks", nullptr, kit::CENTER,
                                                  {0.0f, -295.0f}, {240.0f, 60.0f});
  noThanks.AddComponent<UILangeAdapter>().m_sprites = {
      assets.Sprite(asset::UI_BUTTON_NO_THANKS_EN), assets.Sprite(asset::UI_BUTTON_NO_THANKS_CN)};
  OnClick(noThanks, Action::From([ref = engine::Ref<engine::SceneObject>(&panel)] {
            if (engine::SceneObject* p = ref.Get())
              p->SetActive(false);
          }));
  screen.m_noThanksButton = &noThanks;

  screen.m_coinFlyUI = &BuildCoinFly(panel, assets, {0.0f, -25.0f});
  panel.SetActive(false);
  return screen;
}

// Next level goes to the script, while the close button merely hides the panel without telling the
// script anything.
UILevelCompleted& BuildLevelCompleted(engine::SceneObject& canvas, SceneAssets& assets) {
  engine::SceneObject& panel = MakePanel(canvas, "LevelCompletedPanel");
  auto& screen = panel.AddComponent<UILevelCompleted>();
  engine::SceneObject& board =
      kit::MakeImage(panel, "LevelCompletedBoard", assets.Sprite(asset::UI_PANEL_BOARD),
                     kit::CENTER, {0.0f, -30.0f}, {640.0f, 500.0f});
  MakeLangImage(board, "LevelCompletedTitle", asset::UI_TITLE_LEVEL_COMPLETE_PAIR, kit::CENTER,
                {0.0f, 242.0f}, {620.0f, 150.0f});
  kit::MakeImage(board, "LevelCompletedPicture", assets.Sprite(asset::UI_END_WIN), kit::CENTER,
                 {0.0f, 20.0f}, {240.0f, 240.0f});
  engine::SceneObject& next =
      kit::MakeButton(board, "ButtonNextLevel", assets.Sprite(asset::UI_BUTTON_PRIMARY),
                      kit::CENTER, {0.0f, -175.0f}, {280.0f, 105.0f});
  MakeLangText(next, "NextLevelLabel", "Next level", "下一关", 32.0f, {0.0f, 4.0f}, {250.0f, 60.0f},
               ON_BUTTON);
  OnClick(next, Action::Bind<&UILevelCompleted::NextLevel>(&screen));
  // Added after the title, so it draws on top where they meet: the title reaches down to 242 - 75
  // = 167 and the button up to 140 + 42 = 182.
  AddHideButton(board, "ButtonCloseLevelCompleted", assets, {265.0f, 140.0f}, panel);
  panel.SetActive(false);
  return screen;
}

UIEndAnim& BuildEndAnim(engine::SceneObject& canvas, SceneAssets& assets) {
  engine::SceneObject& panel = MakePanel(canvas, "EndAnimPanel");
  auto& screen = panel.AddComponent<UIEndAnim>();
  engine::SceneObject& picture =
      kit::MakeRect(panel, "EndAnimPicture", kit::CENTER, {0.0f, 0.0f}, {320.0f, 320.0f});
  kit::AddImage(picture, nullptr).raycastTarget = false;
  auto& clip = picture.AddComponent<Clip>();
  // The win picture is index 0 and the lose picture index 1; code that selects a frame of this
  // clip depends on that order.
  clip.m_sprites = {assets.Sprite(asset::UI_END_WIN), assets.Sprite(asset::UI_END_LOSE)};
  // The picture pops up and settles; the screen goes once the state has played through.
  auto& animator = picture.AddComponent<engine::AnimatorState>();
  // The scale applies to the 320 px picture, which grows from 320 * 0.3 = 96 px to 320 * 1.1 = 352
  // px. The animator sits on the picture, not the panel, so the dim behind it keeps its full size.
  animator.AddState({.name = "EndPop",
                     .length = 1.6f,
                     .scale = engine::ScaleTween{{0.3f, 0.3f, 1.0f}, {1.1f, 1.1f, 1.0f}}});
  screen.m_endAnim = &clip;
  panel.SetActive(false);
  return screen;
}

}  // namespace game
