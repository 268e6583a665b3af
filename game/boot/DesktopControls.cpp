#include "game/boot/DesktopControls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/ButtonInput.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/input/PressHandlers.h"
#include "engine/input/PressRouter.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/basketball/Level2.h"
#include "game/chase/Level.h"
#include "game/chase/Obstacle.h"
#include "game/muscle/Level3.h"
#include "game/screens/UIControl.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {
namespace {

// What Escape (B) presses, first found first: the desktop simulators' overlays, then the panels
// and dialogs of the game, then the toy box's and the gallery's way back, then the level's own
// way back to the title.
constexpr const char* BACK_BUTTONS[] = {"ButtonCloseAd",
                                        "ButtonCloseDialog",
                                        "ButtonCloseMoreGames",
                                        "ButtonCloseCoinOffer",
                                        "ButtonCloseTimeOffer",
                                        "ButtonCloseLevelCompleted",
                                        "ButtonCloseLevelSelected",
                                        "ButtonNoThanks",
                                        "ButtonClose",
                                        "ButtonToyBoxBack",
                                        "ButtonExtrasBack",
                                        "ButtonBack"};

}  // namespace

void DesktopControls::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
}

bool DesktopControls::Went(const char* key, const char* button) const {
  engine::Engine& e = GetEngine();
  return (key && e.GetKeyboard().WentDown(key)) || (button && e.GetGamepad().WentDown(button));
}

bool DesktopControls::Held(const char* key, const char* button) const {
  engine::Engine& e = GetEngine();
  return (key && e.GetKeyboard().IsHeld(key)) || (button && e.GetGamepad().IsHeld(button));
}

engine::Vec2 DesktopControls::ScreenCentre() const {
  return GetEngine().ScreenSize() * 0.5f;
}

bool DesktopControls::InLevelPlay() const {
  const Game* g = game.Get();
  if (!g || g->isLeveEnd)
    return false;
  const bool level = (g->gameLevel == 0 && g->level) || (g->gameLevel == 1 && g->level1) ||
                     (g->gameLevel == 2 && g->level2) || (g->gameLevel == 3 && g->level3);
  if (!level)
    return false;
  // An open panel, dialog or overlay covers the middle of the screen with something that takes
  // presses; the tips panel and the level's own display do not.
  const auto* ui = GetEngine().Find<engine::UiSystem>();
  return !ui || !ui->Raycast(ScreenCentre());
}

void DesktopControls::Tick() {
  FeedDue();
  if (Went("escape", "b")) {
    EndSwing();
    GoBack();
  } else if (InLevelPlay()) {
    PlayLevel();
  } else {
    EndSwing();
    PlayMenu();
  }
  const auto* ui = GetEngine().Find<engine::UiSystem>();
  focusWasShown_ = ui && ui->FocusRingShown();
}

void DesktopControls::PlayLevel() {
  Game* g = game.Get();
  const engine::Vec2 centre = ScreenCentre();
  const float swipe = GetEngine().ScreenSize().y * SWIPE_FRACTION;
  const bool up = Went("up", "dpup");
  const bool down = Went("down", "dpdown");
  const bool left = Went("left", "dpleft");
  const bool right = Went("right", "dpright");
  const bool action = Went("space", "a");
  // The tips panel waits for a press: Enter (A) gives it one in every game.
  const bool alt = Held("left alt", nullptr) || Held("right alt", nullptr);
  const bool confirm = !alt && (Went("return", nullptr) || Went("keypad enter", nullptr));
  switch (g->gameLevel) {
    case 0:
      if (up || down) {
        SpyOnHide(up);
      } else if (action || confirm) {
        Tap(centre);
      }
      break;
    case 1:
      if (up) {
        Swipe(centre, {0.0f, swipe});
      } else if (down) {
        Swipe(centre, {0.0f, -swipe});
      } else if (action || confirm) {
        Tap(centre);
      }
      break;
    case 2: {
      const bool shift = Held("left shift", "leftshoulder") || Held("right shift", "rightshoulder");
      if (shift) {
        Swing();
      } else {
        EndSwing();
        if (left) {
          Swipe(centre, {-swipe, 0.0f});
        } else if (right) {
          Swipe(centre, {swipe, 0.0f});
        } else if (action || confirm) {
          Tap(centre);
        }
      }
      break;
    }
    case 3:
      if (action || confirm)
        Tap(centre);
      break;
    default:
      break;
  }
}

void DesktopControls::SpyOnHide(bool upper) {
  const Level* level = game ? game->level.Get() : nullptr;
  const Obstacle* nearest = level ? level->NextHidingPlace(upper) : nullptr;
  if (!nearest)
    return;
  // Where a press lands on this place and on nothing drawn over it: its own position, else the
  // centre of its picture.
  std::vector<engine::Vec2> points;
  if (const engine::Camera* camera = engine::Camera::Main(GetEngine()))
    points.push_back(camera->WorldToScreen(nearest->GetTransform().Position()));
  if (auto centre = GetEngine().ScreenPointOf(nearest->Object()))
    points.push_back(*centre);
  const auto& router = GetEngine().Get<engine::PressRouter>();
  for (const engine::Vec2 at : points) {
    for (const engine::SceneObject* hit : router.WorldObjectsAt(at)) {
      for (const engine::SceneObject* o = hit; o; o = o->Parent()) {
        if (o->GetComponent<engine::PressHandlers>()) {
          if (o == &nearest->Object()) {
            Tap(at);
            return;
          }
          break;
        }
      }
      break;
    }
  }
}

void DesktopControls::Swing() {
  const Level2* level = game ? game->level2.Get() : nullptr;
  const std::optional<engine::Vec3> centre = level ? level->PlayerPosition() : std::nullopt;
  const engine::Camera* camera = engine::Camera::Main(GetEngine());
  if (!centre || !camera)
    return;
  const float turn = SWING_SPEED * static_cast<float>(GetEngine().GetTime().UnscaledDeltaTime());
  if (Held("left", "dpleft"))
    swingAngle_ = std::min(SWING_MAX, swingAngle_ + turn);
  if (Held("right", "dpright"))
    swingAngle_ = std::max(SWING_MIN, swingAngle_ - turn);
  const float radians = swingAngle_ * std::numbers::pi_v<float> / 180.0f;
  const engine::Vec2 at =
      camera->WorldToScreen({centre->x + SWING_RADIUS * std::cos(radians),
                             centre->y + SWING_RADIUS * std::sin(radians), centre->z});
  if (!swinging_) {
    swinging_ = true;
    GetPointer().Press(at);
  } else {
    GetPointer().Move(at);
  }
}

void DesktopControls::EndSwing() {
  if (!swinging_)
    return;
  swinging_ = false;
  swingAngle_ = 90.0f;
  GetPointer().Release(GetPointer().Position());
}

void DesktopControls::PlayMenu() {
  auto* ui = GetEngine().Find<engine::UiSystem>();
  if (!ui)
    return;
  const struct {
    const char* key;
    const char* button;
    engine::Vec2 direction;
  } moves[] = {{"up", "dpup", {0.0f, 1.0f}},
               {"down", "dpdown", {0.0f, -1.0f}},
               {"left", "dpleft", {-1.0f, 0.0f}},
               {"right", "dpright", {1.0f, 0.0f}}};
  for (const auto& m : moves) {
    if (Went(m.key, m.button)) {
      ui->MoveFocus(m.direction);
      return;
    }
  }
  // Alt+Enter belongs to the window (full screen), not to the focused button.
  const bool alt = Held("left alt", nullptr) || Held("right alt", nullptr);
  const bool enter = !alt && (Went("return", nullptr) || Went("keypad enter", nullptr));
  if (enter || Went(nullptr, "a")) {
    engine::Button* focused = ui->FocusedButton();
    if (!focused || !focusWasShown_) {
      // The first press shows where the focus is (also after the mouse hid it); the next presses
      // that button, so no key presses a button the player cannot see.
      if (!focused)
        ui->MoveFocus({});
      return;
    }
    if (auto at = GetEngine().ScreenPointOf(focused->Object()))
      Tap(*at);
  }
}

void DesktopControls::GoBack() {
  auto* ui = GetEngine().Find<engine::UiSystem>();
  for (const char* name : BACK_BUTTONS) {
    engine::SceneObject* object = GetEngine().Scenes().FindActiveObject(name);
    if (!object || !ui)
      continue;
    const auto* button = object->GetComponent<engine::Button>();
    const std::optional<engine::Vec2> at = GetEngine().ScreenPointOf(*object);
    // Only a button a press would reach: one under an open panel stays untouched.
    if (button && button->AcceptsPresses() && at && ui->ButtonAt(*at) == button) {
      Tap(*at);
      return;
    }
  }
  // A level whose way back is covered (the failed screen is up): straight back to the title.
  if (game && !InLevelPlay()) {
    for (engine::SceneScript* script : GetEngine().ActiveScripts()) {
      if (auto* control = dynamic_cast<UIControl*>(script)) {
        control->BackTitle();
        return;
      }
    }
  }
  // The title with nothing open over it: on a computer, Esc leaves the game, as the menus of
  // desktop games do. It asks nothing: every score and setting is already stored, and the same
  // key that would answer a question could not tell it from a second press. Phones leave the app
  // by their own buttons, and a page is left by closing its tab.
  const auto* device = GetEngine().Find<engine::Device>();
  engine::SceneObject* settings = GetEngine().Scenes().FindActiveObject("ButtonSettings");
  const auto* settingsButton = settings ? settings->GetComponent<engine::Button>() : nullptr;
  const std::optional<engine::Vec2> at =
      settings ? GetEngine().ScreenPointOf(*settings) : std::nullopt;
  if (device && device->GetPlatform() == engine::Platform::Other && settingsButton && ui && at &&
      ui->ButtonAt(*at) == settingsButton) {
    engine::Log::Info("DesktopControls: Esc on the title quits");
    GetEngine().RequestQuit();
  }
}

void DesktopControls::Tap(engine::Vec2 at) {
  const std::uint64_t start = std::max(GetEngine().GetTime().FrameCount(),
                                       planned_.empty() ? 0 : planned_.back().frame + 1);
  planned_.push_back({start, Step::Press, at});
  planned_.push_back({start + 1, Step::Release, at});
  FeedDue();
}

void DesktopControls::Swipe(engine::Vec2 from, engine::Vec2 delta) {
  const std::uint64_t start = std::max(GetEngine().GetTime().FrameCount(),
                                       planned_.empty() ? 0 : planned_.back().frame + 1);
  planned_.push_back({start, Step::Press, from});
  planned_.push_back({start + 1, Step::Move, from + delta});
  planned_.push_back({start + 2, Step::Release, from + delta});
  FeedDue();
}

void DesktopControls::FeedDue() {
  const std::uint64_t now = GetEngine().GetTime().FrameCount();
  engine::Pointer& pointer = GetPointer();
  while (!planned_.empty() && planned_.front().frame <= now) {
    const Planned p = planned_.front();
    planned_.pop_front();
    switch (p.step) {
      case Step::Press:
        pointer.Press(p.position);
        break;
      case Step::Move:
        pointer.Move(p.position);
        break;
      case Step::Release:
        pointer.Release(p.position);
        break;
    }
  }
}

ENGINE_FIELDS_OF(DesktopControls)

}  // namespace game
