#include "game/boot/BootScene.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioClipList.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MusicPlayer.h"
#include "game/boot/DesktopControls.h"
#include "game/boot/GameScenes.h"
#include "game/localisation/UILangeAdapter.h"
#include "game/platform/AppUpdateMan.h"
#include "game/platform/InAppReview.h"
#include "game/scenekit/AssetNames.h"
#include "game/scenekit/SceneAssets.h"
#include "game/scenekit/SceneKit.h"
#include "game/scenes/TitleScene.h"
#include "game/screens/UIAdapter.h"
#include "game/screens/UIButtonSound.h"
#include "game/screens/UIDebugHelper.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/UILoader.h"

namespace game {
namespace {

void FillSounds(AudioClipList& list, SceneAssets& assets) {
  list.m_winSound = assets.Sound(asset::SOUND_WIN);
  list.m_failSound = assets.Sound(asset::SOUND_FAIL);
  list.m_mouseDownSound = assets.Sound(asset::SOUND_MOUSE_DOWN);
  list.m_mouseUpSound = assets.Sound(asset::SOUND_MOUSE_UP);
  list.m_manHurtSound = assets.Sound(asset::SOUND_MAN_HURT);
  list.m_manAngerSound = assets.Sound(asset::SOUND_MAN_ANGER);
  list.m_attackSound = assets.Sound(asset::SOUND_ATTACK);
  list.m_dogSound = assets.Sound(asset::SOUND_DOG);
  list.m_catSound = assets.Sound(asset::SOUND_CAT);
  list.m_flySound = assets.Sound(asset::SOUND_FLY);
  list.m_laughSound = assets.Sound(asset::SOUND_LAUGH);
  list.m_jumpSound = assets.Sound(asset::SOUND_JUMP);
  list.m_warnSound = assets.Sound(asset::SOUND_WARN);
  list.m_dogHurtSound = assets.Sound(asset::SOUND_DOG_HURT);
  list.m_ringSound = assets.Sound(asset::SOUND_RING);
}

// The debug overlay (the frame-rate and memory line and App.Log's diagnostic lines) is for
// developers and testers, so it shows only when BOSSDASH_DEBUG_OVERLAY is 1.
bool DebugOverlayWanted() {
  const char* value = std::getenv("BOSSDASH_DEBUG_OVERLAY");
  if (!value || std::string_view(value).empty() || std::string_view(value) == "0")
    return false;
  if (std::string_view(value) == "1")
    return true;
  engine::Log::Warning("BOSSDASH_DEBUG_OVERLAY is '" + std::string(value) +
                       "'; it takes 1 (show the debug overlay) or 0, so the overlay stays hidden");
  return false;
}

}  // namespace

void BuildBootScene(engine::Scene& scene) {
  SceneAssets& assets = SceneAssets::Of(scene.GetEngine());

  // App comes first: the others reach the settings and the language through it when created.
  auto& app = scene.CreateObject("App").AddComponent<App>();
  // The title comes next, built on this scene's first frame: its pictures (in the language just
  // chosen) decode on the workers while the sounds and the overlay below are made, instead of one
  // after another on the frame loop once the title is built.
  assets.Prefetch(PicturesOf(TITLE_SCENE));

  engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
  cameraObject.AddComponent<engine::Camera>();

  engine::SceneObject& gameObject = scene.CreateObject("Game");
  auto& game = gameObject.AddComponent<Game>();
  // The review flow runs as a task of the script beside the controller.
  gameObject.AddComponent<InAppReview>();
  scene.CreateObject("AppUpdateMan").AddComponent<AppUpdateMan>();
  scene.CreateObject("DesktopControls").AddComponent<DesktopControls>();

  engine::SceneObject& audio = scene.CreateObject("AudioManager");
  auto& audioManager = audio.AddComponent<AudioManager>();
  auto& audioList = audio.AddComponent<AudioClipList>();
  FillSounds(audioList, assets);
  audio.AddComponent<UIButtonSound>().m_pressSound = assets.Sound(asset::SOUND_BUTTON_PRESS);
  auto& music = scene.CreateObject("Music").AddComponent<MusicPlayer>();
  music.m_titleMusic = assets.Music(asset::SOUND_MUSIC_TITLE);
  music.m_levelMusic = assets.Music(asset::SOUND_MUSIC_LEVEL);

  // The loading overlay: a dim over everything with the bar in the middle.
  engine::SceneObject& loadingCanvas = kit::MakeCanvas(scene, "LoadingCanvas", 900);
  engine::SceneObject& overlay = kit::MakeStretch(loadingCanvas, "SceneLoader");
  kit::AddImage(overlay, nullptr, engine::Color::Hex(0x1E1E28, 0.6f));
  auto& loader = overlay.AddComponent<SceneLoader>();
  loader.picturesOf = PicturesOf;
  engine::SceneObject& barObject =
      kit::MakeImage(overlay, "LoadingBar", assets.Sprite(asset::UI_LOADING_FRAME), kit::CENTER,
                     {0.0f, -40.0f}, {520.0f, 44.0f});
  // The fill slides in from the left inside the frame; the mask hides it outside.
  engine::SceneObject& fillHolder = kit::MakeStretch(barObject, "LoadingFillArea", 6.0f);
  fillHolder.AddComponent<engine::RectMask>();
  engine::SceneObject& fill = kit::MakeStretch(fillHolder, "LoadingFill");
  kit::AddImage(fill, assets.Sprite(asset::UI_LOADING_FILL));
  engine::SceneObject& label =
      kit::MakeImage(overlay, "LoadingLabel", nullptr, kit::CENTER, {0.0f, 30.0f}, {260.0f, 60.0f});
  label.AddComponent<UILangeAdapter>().m_sprites = {assets.Sprite(asset::UI_LABEL_LOADING_EN),
                                                    assets.Sprite(asset::UI_LABEL_LOADING_CN)};
  auto& loaderUI = barObject.AddComponent<UILoader>();
  loaderUI.m_bar = &fill;
  loader.loaderUI = &loaderUI;
  barObject.SetActive(false);
  overlay.SetActive(false);

  engine::SceneObject& debugCanvas = kit::MakeCanvas(scene, "DebugCanvas", 1000);
  // The debug overlay, for developers and testers only, kept clear of notches and bars.
  engine::SceneObject& debugOverlay = kit::MakeStretch(debugCanvas, "DebugOverlay");
  debugOverlay.AddComponent<UIAdapter>().m_mode = UIAdapter::AdapterMode::all;

  // Diagnostic lines of App.Log, small, under the frame-rate line (clear of the coin counter in
  // the corner). They are written in every run (the state dump reads them) but shown only with the
  // overlay: a player has no use for them, and over the title they stayed on the coin counter for
  // the rest of the run.
  engine::SceneObject& debugText =
      kit::MakeRect(debugOverlay, "DebugText", kit::TOP, {0.0f, -85.0f}, {600.0f, 100.0f});
  auto& text = kit::AddText(debugText, "", 14.0f, engine::Color::Hex(0x1E1E28, 0.8f),
                            engine::TextAlign::UpperCenter);

  // The frame-rate and memory line, at the top in the middle (clear of the title screen's
  // buttons); light on a dim strip so it reads over any scene.
  engine::SceneObject& overlayText =
      kit::MakeRect(debugOverlay, "DebugOverlayText", kit::TOP, {0.0f, -16.0f}, {300.0f, 26.0f});
  kit::AddImage(overlayText, nullptr, engine::Color::Hex(0x1E1E28, 0.55f)).raycastTarget = false;
  engine::SceneObject& overlayLine = kit::MakeStretch(overlayText, "DebugOverlayLine");
  overlayText.AddComponent<UIDebugHelper>().m_text =
      &kit::AddText(overlayLine, "", 16.0f, engine::Color::White());
  debugOverlay.SetActive(DebugOverlayWanted());

  app.m_game = &game;
  app.m_sceneLoader = &loader;
  app.m_audioManager = &audioManager;
  app.m_audioList = &audioList;
  app.text = &text;
}

}  // namespace game
