#include "game/screens/UITips.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Text.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {

void UITips::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
  if (!game)
    engine::Log::Warning("UITips: no game controller; the level will not be paused");
  // Tip index by game (spy on, escape, basketball, muscle) and step; only basketball has a second.
  tipValues = {{0}, {1}, {2, 3}, {4}};
}

void UITips::OnActivate() {
  if (Game* g = game.Get())
    g->SetIsPause(true);
}

void UITips::OnBegin() {
  Object().SetActive(true);
  // Without a game controller the first tip of game 0 is shown.
  ChangeTip(game ? game->gameLevel : 0, 0);
}

void UITips::Tick() {
  // Any press closes the panel, on the frame it goes down.
  if (!gestures_.Read(GetPointer(), {}).pressed)
    return;
  Object().SetActive(false);
  ChangeTip(-1, 0);
  // Cleared whoever set it: the first press always starts the level.
  if (Game* g = game.Get())
    g->SetIsPause(false);
}

// Here k is a tip index from tipValues, not a game number, which is why basketball has two lines,
// 2 and 3. Both arrays must keep the same order, and the bound of 5 must follow their length.
std::string UITips::KeysLine(int k, bool chinese) {
  static const char* const EN[] = {
      "Keys: Up / Down hide at the upper / lower place  ·  Gamepad: D-pad",
      "Keys: Space jumps, Up / Down change lane  ·  Gamepad: A, D-pad",
      "Keys: Left / Right strike  ·  Gamepad: D-pad left / right",
      "Keys: hold Shift, Left / Right swing the arm  ·  Gamepad: shoulder button + D-pad",
      "Keys: Space lifts  ·  Gamepad: A"};
  static const char* const CN[] = {"键盘：上 / 下键躲到上方 / 下方的藏身处  ·  手柄：方向键",
                                   "键盘：空格跳跃，上 / 下键换道  ·  手柄：A 键、方向键",
                                   "键盘：左 / 右键击球  ·  手柄：方向键左 / 右",
                                   "键盘：按住 Shift，左 / 右键挥臂  ·  手柄：肩键 + 方向键",
                                   "键盘：空格举起哑铃  ·  手柄：A 键"};
  if (k < 0 || k >= 5)
    return "";
  return chinese ? CN[k] : EN[k];
}

void UITips::ChangeTip(int lv, int step) {
  int k = -1;
  if (lv >= 0 && step >= 0) {
    const auto g = static_cast<std::size_t>(lv);
    const auto s = static_cast<std::size_t>(step);
    if (g < tipValues.size() && s < tipValues[g].size()) {
      k = tipValues[g][s];
    } else {
      engine::Log::Warning("UITips: game " + std::to_string(lv) + " has no tip for step " +
                           std::to_string(step) + "; hiding the tips");
    }
  }
  for (std::size_t i = 0; i < m_tips.size(); ++i) {
    if (engine::SceneObject* tip = m_tips[i].Get())
      tip->SetActive(static_cast<int>(i) == k);
  }
  shownTip =
      k >= 0 && static_cast<std::size_t>(k) < m_tips.size() && m_tips[static_cast<std::size_t>(k)]
          ? k
          : -1;
  const auto* device = GetEngine().Find<engine::Device>();
  // Keys are named only where there are keys: a computer, or a page on one; a touch screen's
  // player reads the gestures alone.
  const bool keys = device && device->HasKeyboard();
  const App* app = App::instance();
  const std::string line =
      keys ? KeysLine(shownTip, app && app->Language() == App::Languages::CN) : std::string();
  // The band first: the line inside it is reachable only while it is active.
  if (engine::SceneObject* band = m_keysBand.Get())
    band->SetActive(!line.empty());
  if (engine::Text* keys = m_keysText.Get())
    keys->text = line;
}

ENGINE_FIELDS_OF(UITips)

}  // namespace game
