#include "game/scenes/TitleScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/anim/Clip.h"
#include "game/localisation/TextLangeAdapter.h"
#include "game/localisation/UILangeAdapter.h"
#include "game/promo/MoreGamesManager.h"
#include "game/promo/MoreGamesSever.h"
#include "game/promo/MoreGamesVideo.h"
#include "game/scenekit/AssetNames.h"
#include "game/scenekit/SceneAssets.h"
#include "game/scenekit/SceneKit.h"
#include "game/scenes/ExtrasScene.h"
#include "game/screens/RewardScreens.h"
#include "game/screens/UIAdapter.h"
#include "game/screens/UIRewardCoin.h"
#include "game/screens/UISettings.h"
#include "game/screens/UITitle.h"
#include "game/shell/App.h"
#include "game/shell/SceneLoader.h"

namespace game {
namespace {

using engine::Vec2;
using Action = engine::Callback<void()>;
using kit::DIM;
using kit::INK;
using kit::ON_BUTTON;

// The list of cards: each card is 260 x 348, 60 apart, with 40 of margin at both ends.
constexpr Vec2 CARD_SIZE{260.0f, 348.0f};
// With the card width this gives a step of 320 from one card's centre to the next.
constexpr float CARD_GAP = 60.0f;
constexpr float LIST_MARGIN = 40.0f;
constexpr Vec2 LIST_VIEW{1000.0f, 380.0f};  // on the 1280-wide reference canvas
// The list stretches with the window's width, leaving room for the arrows at the sides.
constexpr float LIST_SIDE = (1280.0f - LIST_VIEW.x) / 2.0f;
// Distance of an arrow's centre from the side of the safe area. An arrow is 76 wide, so it covers
// 50 to 126 and stays clear of the list, which starts at 140.
constexpr float ARROW_INSET = 88.0f;
// Shared by the list and its arrows so that they stay on one line, 95 units below the safe area's
// middle.
constexpr float LIST_Y = -95.0f;

// An image showing `stem`_en.png or `stem`_cn.png by the language.
UILangeAdapter& AddLangPicture(engine::SceneObject& object, const std::string& stem) {
  // Buttons already come with an image and keep it; a plain rectangle such as the logo or a board
  // has none and gets one here.
  if (!object.GetComponent<engine::Image>())
    kit::AddImage(object, nullptr);
  // Only the stem is stored, so no picture is loaded here; the adapter picks the file for the
  // language.
  auto& adapter = object.AddComponent<UILangeAdapter>();
  adapter.m_pictureStem = stem;
  return adapter;
}

// A text in both languages.
engine::SceneObject& MakeLangText(engine::SceneObject& parent, const std::string& name,
                                  const std::string& en, const std::string& cn, float fontSize,
                                  Vec2 anchor, Vec2 position, Vec2 size, engine::Color color) {
  // The text starts in English. Both wordings go to the adapter below.
  engine::SceneObject& object =
      kit::MakeText(parent, name, en, fontSize, anchor, position, size, color);
  // Keeps the words on one line whatever the language, so a label does not break inside its
  // button.
  object.GetComponent<engine::Text>()->wrap = engine::TextWrap::SingleLine;
  auto& adapter = object.AddComponent<TextLangeAdapter>();
  adapter.m_enString = en;
  adapter.m_cnString = cn;
  return object;
}

// The object must already carry a Button: the pointer is used without a check, so call this only
// on what MakeButton returned.
void OnClick(engine::SceneObject& button, const Action& action) {
  button.GetComponent<engine::Button>()->onClick.Add(action);
}

// Card `lv` of the list, a button that starts its game; returns its best-score text.
engine::Text& BuildCard(engine::SceneObject& content, UITitle& title, int lv) {
  const std::string index = std::to_string(lv);
  // Centre of the card, measured from the content's left edge: 40 + 130 + lv x 320, which gives
  // 170, 490, 810 and 1130 for cards 0 to 3.
  const float x =
      LIST_MARGIN + CARD_SIZE.x / 2.0f + static_cast<float>(lv) * (CARD_SIZE.x + CARD_GAP);
  engine::SceneObject& card =
      kit::MakeButton(content, "ButtonGame" + index, nullptr, {0.0f, 0.5f}, {x, 0.0f}, CARD_SIZE);
  // The card's button was made without a picture; this supplies it by number, from the same prefix
  // that TitlePictures uses.
  AddLangPicture(card, asset::UI_CARD_GAME_PREFIX + index);
  engine::Ref<UITitle> owner = &title;
  // A lambda is needed because SelectGame takes the card's number. It holds a Ref and checks it,
  // so a click does nothing once the title is gone.
  OnClick(card, Action::From([owner, lv] {
            if (UITitle* t = owner.Get())
              t->SelectGame(lv);
          }));
  // The score sits on the card's "Best" plate, right of the word.
  engine::SceneObject& score = kit::MakeText(card, "ScoreText" + index, "0", 32.0f,
                                             {0.635f, 0.167f}, {0.0f, 0.0f}, {140.0f, 48.0f}, INK);
  // The text's anchor is a fraction of the card: 0.635 x 260 = 165 from its left and 0.167 x 348 =
  // 58 from its bottom. Changing the card's picture means measuring the plate again.
  auto& text = *score.GetComponent<engine::Text>();
  text.wrap = engine::TextWrap::SingleLine;
  return text;
}

// The list and its arrows sit in the safe area, so a notch never hides the first card.
void BuildList(engine::SceneObject& safeArea, SceneAssets& assets, UITitle& title) {
  engine::SceneObject& list = safeArea.CreateChild("GameList");
  auto& listRect = list.AddComponent<engine::RectTransform>();
  // Anchored to both sides of the safe area, so the width below is an amount added to the parent's
  // width, not a width of its own.
  listRect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
  // Takes 140 off at each side: on the 1280-wide reference the list is 1280 - 280 = 1000 wide, and
  // on a wider safe area it grows by the same amount.
  listRect.SetSizeDelta({-2.0f * LIST_SIDE, LIST_VIEW.y});
  listRect.SetAnchoredPosition({0.0f, LIST_Y});
  auto& scroll = list.AddComponent<engine::ScrollRect>();
  engine::SceneObject& content = list.CreateChild("GameListContent");
  auto& contentRect = content.AddComponent<engine::RectTransform>();
  // Anchor and pivot are both at the left edge, so position 0 shows the list from its first card,
  // and extra width extends to the right.
  contentRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  contentRect.SetPivot({0.0f, 0.5f});
  // Two margins, four cards and three gaps: 80 + 1040 + 180 = 1300, which leaves 300 to scroll in
  // a 1000-wide list. A fifth card would need new factors here, another score field in UITitle and
  // one more turn of the loop in TitlePictures.
  const float width = 2.0f * LIST_MARGIN + 4.0f * CARD_SIZE.x + 3.0f * CARD_GAP;
  contentRect.SetSizeDelta({width, LIST_VIEW.y});
  contentRect.SetAnchoredPosition({0.0f, 0.0f});
  // The scroll view moves this rectangle, and the cards move with it as its children.
  scroll.content = &contentRect;
  title.m_scrollRect = &scroll;

  // Each card's score text goes to the field with the same number, so UITitle can fill in the best
  // scores.
  title.m_scoreText0 = &BuildCard(content, title, 0);
  title.m_scoreText1 = &BuildCard(content, title, 1);
  title.m_scoreText2 = &BuildCard(content, title, 2);
  title.m_scoreText3 = &BuildCard(content, title, 3);

  // Held arrows scroll: the right one shows what lies to the right (the content moves left).
  engine::Ref<UITitle> owner = &title;
  // Makes one arrow and wires both halves of a hold: pressing passes the direction to UITitle,
  // releasing ends it. `dir` is the way the content moves, hence 1 for the left arrow and -1 for
  // the right one. The lambda captures by reference and is used only within this function; the
  // handler it adds copies `owner` and `dir`.
  auto arrow = [&](const std::string& name, const std::string& picture, Vec2 anchor, float x,
                   int dir) {
    engine::SceneObject& a = kit::MakeButton(safeArea, name, assets.Sprite(picture), anchor,
                                             {x, LIST_Y}, {76.0f, 110.0f});
    auto& button = *a.GetComponent<engine::Button>();
    button.onPointerDown.Add(Action::From([owner, dir] {
      if (UITitle* t = owner.Get())
        t->OnScrollViewDown(dir);
    }));
    // Pairs with the press handler above; without it a scroll started by a press would not be told
    // to stop.
    button.onPointerUp.Add(Action::Bind<&UITitle::OnScrollViewUp>(&title));
  };
  arrow("ArrowLeft", asset::UI_ARROW_LEFT, {0.0f, 0.5f}, ARROW_INSET, 1);
  arrow("ArrowRight", asset::UI_ARROW_RIGHT, {1.0f, 0.5f}, -ARROW_INSET, -1);
}

// `quit`: the desktop profile's settings end the program too (a keyboard-only player in full
// screen has no other way out); a phone's app is left from the system's own buttons.
engine::SceneObject& BuildSettings(engine::SceneObject& canvas, SceneAssets& assets, bool quit) {
  engine::SceneObject& panel = kit::MakeStretch(canvas, "SettingsPanel");
  // The dim takes presses, so the title under the open panel does not react.
  kit::AddImage(panel, nullptr, DIM);
  auto& settings = panel.AddComponent<UISettings>();

  engine::SceneObject& board =
      kit::MakeRect(panel, "SettingsBoard", kit::CENTER, {0.0f, 0.0f}, {640.0f, 480.0f});
  AddLangPicture(board, asset::UI_PANEL_SETTINGS_PAIR);

  engine::SceneObject& sound = kit::MakeButton(board, "ButtonSound", nullptr, kit::CENTER,
                                               {-225.0f, 45.0f}, {120.0f, 129.0f});
  auto& soundClip = sound.AddComponent<Clip>();
  soundClip.m_sprites = {assets.Sprite(asset::UI_BUTTON_SOUND_ON),
                         assets.Sprite(asset::UI_BUTTON_SOUND_OFF)};
  settings.m_buttonSound = &soundClip;
  OnClick(sound, Action::Bind<&UISettings::SetMute>(&settings));
  MakeLangText(board, "SoundLabel", "Sound", "音效", 30.0f, kit::CENTER, {-225.0f, -45.0f},
               {140.0f, 44.0f}, INK);

  // The music switch beside the sound switch, with its own picture.
  engine::SceneObject& music = kit::MakeButton(board, "ButtonMusic", nullptr, kit::CENTER,
                                               {-85.0f, 45.0f}, {120.0f, 129.0f});
  auto& musicClip = music.AddComponent<Clip>();
  musicClip.m_sprites = {assets.Sprite(asset::UI_BUTTON_MUSIC_ON),
                         assets.Sprite(asset::UI_BUTTON_MUSIC_OFF)};
  settings.m_buttonMusic = &musicClip;
  OnClick(music, Action::Bind<&UISettings::SetMusicMute>(&settings));
  MakeLangText(board, "MusicLabel", "Music", "音乐", 30.0f, kit::CENTER, {-85.0f, -45.0f},
               {140.0f, 44.0f}, INK);

  engine::SceneObject& privacy = kit::MakeButton(board, "ButtonPrivacy", nullptr, kit::CENTER,
                                                 {145.0f, 45.0f}, {300.0f, 83.0f});
  AddLangPicture(privacy, asset::UI_BUTTON_PRIVACY_PAIR);
  settings.m_privacyButton = privacy.GetComponent<engine::Button>();
  OnClick(privacy, Action::Bind<&UISettings::ShowPrivacyOptions>(&settings));

  // With Quit beside them, the bottom row's three buttons share the board's width.
  engine::SceneObject& back =
      kit::MakeButton(board, "ButtonBackTitle", assets.Sprite(asset::UI_BUTTON_PRIMARY),
                      kit::CENTER, {quit ? 0.0f : 80.0f, -150.0f}, {280.0f, 105.0f});
  OnClick(back, Action::Bind<&UISettings::BackTitle>(&settings));
  MakeLangText(back, "BackTitleLabel", "Back to title", "返回主页", 30.0f, kit::CENTER,
               {0.0f, 4.0f}, {260.0f, 60.0f}, ON_BUTTON);

  engine::SceneObject& close =
      kit::MakeButton(board, "ButtonClose", assets.Sprite(asset::UI_BUTTON_CLOSE), kit::CENTER,
                      {290.0f, 200.0f}, {84.0f, 92.0f});
  OnClick(close, Action::Bind<&UISettings::Close>(&settings));

  // The gallery of every screen and the toy box, left of the back button: the two are centred
  // on the board together.
  engine::SceneObject& extras =
      kit::MakeButton(board, "ButtonExtras", assets.Sprite(asset::UI_BUTTON_SECONDARY), kit::CENTER,
                      {quit ? -230.0f : -150.0f, -150.0f}, {140.0f, 80.0f});
  OnClick(extras, Action::From([ref = engine::Ref<UISettings>(&settings)] {
            if (UISettings* s = ref.Get())
              s->Close();
            if (SceneLoader* loader = App::instance() ? App::instance()->sceneLoader() : nullptr)
              loader->Load(EXTRAS_SCENE);
          }));
  MakeLangText(extras, "ExtrasLabel", "Extras", "画廊", 28.0f, kit::CENTER, {0.0f, 4.0f},
               {124.0f, 50.0f}, ON_BUTTON);

  if (quit) {
    engine::SceneObject& quitButton =
        kit::MakeButton(board, "ButtonQuit", assets.Sprite(asset::UI_BUTTON_SECONDARY), kit::CENTER,
                        {230.0f, -150.0f}, {140.0f, 80.0f});
    OnClick(quitButton, Action::Bind<&UISettings::Quit>(&settings));
    MakeLangText(quitButton, "QuitLabel", "Quit", "退出", 28.0f, kit::CENTER, {0.0f, 4.0f},
                 {124.0f, 50.0f}, ON_BUTTON);
  }

  panel.SetActive(false);
  return panel;
}

// The coin chest in the upper left opens the coin offer: a rewarded ad, whose reward flies coins
// into the chest. It shows no count: nothing stores coins, and a number that never moves reads
// as a broken reward.
void BuildCoinCounter(engine::SceneObject& canvas, engine::SceneObject& safeArea,
                      SceneAssets& assets) {
  engine::SceneObject& counter =
      kit::MakeButton(safeArea, "ButtonCoins", assets.Sprite(asset::UI_COIN_CHEST_ADD),
                      kit::TOP_LEFT, {100.0f, -62.0f}, {116.0f, 94.0f});

  engine::SceneObject& panel = BuildCoinOffer(canvas, assets, counter).Object();
  OnClick(counter, Action::From([ref = engine::Ref<engine::SceneObject>(&panel)] {
            if (engine::SceneObject* p = ref.Get())
              p->SetActive(true);
          }));
}

// The cross-promotion panel: a video of one of the studio's other games over a strip of their
// icons, opened by the "More games" button.
void BuildMoreGames(engine::SceneObject& canvas, engine::SceneObject& safeArea,
                    SceneAssets& assets) {
  // The button comes first so that the open panel's dim covers it too.
  engine::SceneObject& open =
      kit::MakeButton(safeArea, "ButtonMoreGames", assets.Sprite(asset::UI_BUTTON_SECONDARY),
                      kit::TOP_LEFT, {140.0f, -160.0f}, {220.0f, 80.0f});
  // The words are a picture on a child object, so they can change with the language while the
  // button's own background stays the same.
  engine::SceneObject& label =
      kit::MakeRect(open, "MoreGamesLabel", kit::CENTER, {0.0f, 4.0f}, {190.0f, 56.0f});
  AddLangPicture(label, asset::UI_LABEL_MORE_GAMES_PAIR);
  // Keeps the picture's proportions inside the 190 x 56 box instead of stretching it to fill.
  label.GetComponent<engine::Image>()->aspect = engine::ImageAspect::Preserve;
  // Lets presses on the words through to the button under them.
  label.GetComponent<engine::Image>()->raycastTarget = false;
  engine::SceneObject& panel = kit::MakeStretch(canvas, "MoreGamesPanel");
  // As in the settings panel, the dim catches presses meant for the title behind it.
  kit::AddImage(panel, nullptr, DIM);
  engine::SceneObject& board =
      kit::MakeRect(panel, "MoreGamesBoard", kit::CENTER, {0.0f, -10.0f}, {900.0f, 520.0f});
  AddLangPicture(board, asset::UI_PANEL_MORE_GAMES_PAIR);

  engine::SceneObject& video = kit::MakeButton(board, "MoreGamesVideo", nullptr, kit::CENTER,
                                               {0.0f, 75.0f}, {400.0f, 225.0f});
  // With no picture set, the button is a plain INK rectangle, which serves as the backdrop of the
  // video.
  video.GetComponent<engine::Image>()->color = INK;
  // The player sits before the view on the same object, so it is active when the view's
  // activation asks it to play a video that is already on disk.
  auto& player = video.AddComponent<engine::VideoPlayer>();
  player.SetLooping(engine::VideoLoop::Loop);
  // The video is drawn on a child that fills the button, leaving the button's own image in place
  // behind it.
  engine::SceneObject& screen = kit::MakeStretch(video, "MoreGamesVideoScreen");
  auto& display = screen.AddComponent<engine::RawImage>();
  // The picture covers the button completely, so it has to let presses through or the video could
  // not be clicked.
  display.raycastTarget = false;
  // Added after the player and the display because it is given both just below.
  auto& videoView = video.AddComponent<MoreGamesVideo>();
  videoView.m_video = &player;
  videoView.m_videoRenderImg = &display;
  OnClick(video, Action::Bind<&MoreGamesVideo::OnClick>(&videoView));

  // The strip: square icons as high as the strip, created by the panel under its content.
  engine::SceneObject& strip =
      kit::MakeRect(board, "MoreGamesList", kit::CENTER, {0.0f, -150.0f}, {680.0f, 150.0f});
  auto& scroll = strip.AddComponent<engine::ScrollRect>();
  engine::SceneObject& content = strip.CreateChild("MoreGamesListContent");
  auto& contentRect = content.AddComponent<engine::RectTransform>();
  contentRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  contentRect.SetPivot({0.0f, 0.5f});
  // No icon exists yet, so the content starts with no width; the left pivot makes any added width
  // extend to the right.
  contentRect.SetSizeDelta({0.0f, 150.0f});
  contentRect.SetAnchoredPosition({0.0f, 0.0f});
  scroll.content = &contentRect;
  // The manager sits on the strip and is given the scroll view, the content to fill and, below,
  // the icon to copy.
  auto& manager = strip.AddComponent<MoreGamesManager>();
  manager.m_scrollRect = &scroll;
  manager.m_listContent = &content;

  // The pattern for the strip's icons. It is a child of the strip and not of the content, so it is
  // not one of the scrolled icons.
  engine::SceneObject& icon = kit::MakeButton(strip, "MoreGamesIcon", nullptr, {0.0f, 0.5f},
                                              {0.0f, 0.0f}, {150.0f, 150.0f});
  // With the pivot on the left edge, an icon's x is where it begins, so an icon at 0 starts flush
  // with its parent's left side.
  icon.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
  // The pattern itself stays out of sight.
  icon.SetActive(false);
  manager.m_iconTemplate = &icon;

  engine::Ref<MoreGamesManager> owner = &manager;
  // Works like the title list's arrows, but calls the strip's manager. The arrows belong to the
  // board and so open and close with the panel.
  auto arrow = [&](const std::string& name, const std::string& picture, float x, int dir) {
    engine::SceneObject& a = kit::MakeButton(board, name, assets.Sprite(picture), kit::CENTER,
                                             {x, -150.0f}, {60.0f, 88.0f});
    auto& button = *a.GetComponent<engine::Button>();
    button.onPointerDown.Add(Action::From([owner, dir] {
      if (MoreGamesManager* m = owner.Get())
        m->OnScrollViewDown(dir);
    }));
    button.onPointerUp.Add(Action::Bind<&MoreGamesManager::OnScrollViewUp>(&manager));
  };
  // The strip reaches 340 to each side and an arrow is 60 wide, so a centre at 392 leaves a gap of
  // 22 beside the strip and keeps the arrow within the board's half width of 450.
  arrow("MoreGamesArrowLeft", asset::UI_ARROW_LEFT, -392.0f, 1);
  arrow("MoreGamesArrowRight", asset::UI_ARROW_RIGHT, 392.0f, -1);

  engine::SceneObject& close =
      kit::MakeButton(board, "ButtonCloseMoreGames", assets.Sprite(asset::UI_BUTTON_CLOSE),
                      kit::CENTER, {420.0f, 230.0f}, {76.0f, 84.0f});
  engine::SceneObject* shown = &panel;
  // Closing only deactivates the panel; it stays built and the open button can show it again.
  OnClick(close, Action::From([ref = engine::Ref<engine::SceneObject>(shown)] {
            if (engine::SceneObject* p = ref.Get())
              p->SetActive(false);
          }));
  panel.SetActive(false);

  // Wired here, after the panel, because the button had to be created before the panel existed.
  OnClick(open, Action::From([ref = engine::Ref<engine::SceneObject>(shown)] {
            if (engine::SceneObject* p = ref.Get())
              p->SetActive(true);
          }));
}

}  // namespace

void BuildTitleScene(engine::Scene& scene) {
  SceneAssets& assets = SceneAssets::Of(scene.GetEngine());
  engine::SceneObject& canvas = kit::MakeCanvas(scene, "TitleCanvas", 0);

  engine::SceneObject& background = kit::MakeStretch(canvas, "Background");
  kit::AddImage(background, assets.Sprite(asset::UI_TITLE_BG)).raycastTarget = false;

  auto& title = canvas.AddComponent<UITitle>();

  // The buttons along the edges keep clear of a phone's notch and bars.
  engine::SceneObject& safeArea = kit::MakeStretch(canvas, "TitleSafeArea");
  safeArea.AddComponent<UIAdapter>().m_mode = UIAdapter::AdapterMode::all;

  engine::SceneObject& logo =
      kit::MakeRect(safeArea, "Logo", kit::TOP, {0.0f, -108.0f}, {540.0f, 165.0f});
  AddLangPicture(logo, asset::UI_TITLE_LOGO_PAIR);
  logo.GetComponent<engine::Image>()->raycastTarget = false;

  BuildList(safeArea, assets, title);

  engine::SceneObject& leaderboard =
      kit::MakeButton(safeArea, "ButtonLeaderboard", assets.Sprite(asset::UI_BUTTON_LEADERBOARD),
                      kit::TOP_RIGHT, {-196.0f, -72.0f}, {100.0f, 108.0f});
  // A phone opens its platform's leaderboards; a plain computer has none and shows the best scores
  // it keeps itself.
  const engine::Device* device = scene.GetEngine().Find<engine::Device>();
  OnClick(leaderboard, device && device->IsPhone()
                           ? Action::Bind<&UITitle::OpenLeaderboard>(&title)
                           : Action::Bind<&UITitle::OpenBestScores>(&title));
  title.m_leaderboardButton = &leaderboard;

  engine::SceneObject& settingsButton =
      kit::MakeButton(safeArea, "ButtonSettings", assets.Sprite(asset::UI_BUTTON_SETTINGS),
                      kit::TOP_RIGHT, {-78.0f, -72.0f}, {100.0f, 108.0f});
  OnClick(settingsButton, Action::Bind<&UITitle::ShowSettingsUI>(&title));

  // The catalogue client loads the catalogue when the title begins.
  scene.CreateObject("MoreGamesSever").AddComponent<MoreGamesSever>();

  BuildCoinCounter(canvas, safeArea, assets);
  BuildMoreGames(canvas, safeArea, assets);
  // Only the desktop program can end itself: phones leave by their own buttons, and a page cannot
  // close the browser's tab it did not open.
  title.m_settingsUI =
      &BuildSettings(canvas, assets, device && device->GetPlatform() == engine::Platform::Other);
}

ScenePictures TitlePictures() {
  ScenePictures list;
  const auto both = [&](const std::string& stem) {
    list.pictures.push_back(UILangeAdapter::PictureFor(stem));
  };
  list.pictures.push_back(asset::UI_TITLE_BG);
  both(asset::UI_TITLE_LOGO_PAIR);
  for (int i = 0; i < 4; ++i)
    both(asset::UI_CARD_GAME_PREFIX + std::to_string(i));
  for (const char* picture :
       {asset::UI_ARROW_LEFT, asset::UI_ARROW_RIGHT, asset::UI_BUTTON_LEADERBOARD,
        asset::UI_BUTTON_SETTINGS, asset::UI_COIN_CHEST_ADD, asset::UI_COIN_CHEST_LARGE,
        asset::UI_AD_LOADING, asset::UI_BUTTON_CLOSE, asset::UI_COIN, asset::UI_BUTTON_SECONDARY,
        asset::UI_BUTTON_SOUND_ON, asset::UI_BUTTON_SOUND_OFF, asset::UI_BUTTON_MUSIC_ON,
        asset::UI_BUTTON_MUSIC_OFF, asset::UI_BUTTON_PRIMARY})
    list.pictures.push_back(picture);
  for (const char* stem : {asset::UI_PANEL_COINS_PAIR, asset::UI_BUTTON_REWARD_PAIR,
                           asset::UI_LABEL_MORE_GAMES_PAIR, asset::UI_PANEL_MORE_GAMES_PAIR,
                           asset::UI_PANEL_SETTINGS_PAIR, asset::UI_BUTTON_PRIVACY_PAIR})
    both(stem);
  return list;
}

}  // namespace game
