#pragma once
// DesktopControls: the keyboard and the game controllers as a player at a computer uses them. Keys
// and buttons are turned into the pointer gestures the levels and screens already read (a tap, a
// swipe, a held and moving pointer), so no level has rules of its own for them:
//   spy on      Up / Down (d-pad): a tap on the upper / lower hiding place of the nearest pair
//   ahead escape      Space (A): a tap, which jumps; Up / Down (d-pad): a swipe, which changes lane
//   basketball  Left / Right (d-pad): a swipe, which strikes; with Shift (a shoulder button) held,
//               a held pointer beside the player that Left / Right swing round, moving the arm
//   muscle      Space (A): a tap, which lifts
// Over menus (the title, an open panel or dialog, the failed screen) the arrows and the d-pad move
// the interface focus between the buttons on top and Enter (A) presses the focused one. The focus
// ring hides while the mouse is used; the first key after it shows the ring again, and an Enter
// that shows it presses nothing. Escape (B) closes the open panel or dialog, or goes back to the
// title from a level.
//
// Lives in the start-up scene. Gestures go to the pointer directly, so a recording of the session
// holds the keys, not the pointer gestures made from them.

#include <deque>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/core/Vec.h"

namespace game {

class Game;

class DesktopControls : public engine::SceneScript {
  ENGINE_UNIQUE_COMPONENT(DesktopControls)
  ENGINE_FIELDS
 public:
  // Swipes move the pointer this fraction of the screen's height: far past the levels' swipe
  // thresholds at any window size.
  static constexpr float SWIPE_FRACTION = 0.1f;
  // The held pointer of the arm swing: its distance from the player (world units), how fast
  // Left / Right turn it (degrees per second) and how far (degrees from pointing right).
  static constexpr float SWING_RADIUS = 2.0f;
  static constexpr float SWING_SPEED = 180.0f;
  static constexpr float SWING_MIN = -45.0f;
  static constexpr float SWING_MAX = 225.0f;

  // True while a level is played with nothing over it: the keys then play the level.
  bool InLevelPlay() const;

  template <class V>
  void Fields(V& v) {
    v("inLevelPlay", InLevelPlay());
    v("swinging", swinging_);
    v("plannedSteps", static_cast<int>(planned_.size()));
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void Tick() override;

 private:
  enum class Step { Press, Move, Release };
  struct Planned {
    std::uint64_t frame;
    Step step;
    engine::Vec2 position;
  };
  bool Went(const char* key, const char* button) const;
  bool Held(const char* key, const char* button) const;

  void PlayLevel();
  void PlayMenu();
  void GoBack();
  void SpyOnHide(bool upper);
  void Swing();
  void EndSwing();

  // Plans a gesture after any still being played: a tap, or a press moved by `delta` and
  // released.
  void Tap(engine::Vec2 at);
  void Swipe(engine::Vec2 from, engine::Vec2 delta);
  void FeedDue();
  engine::Vec2 ScreenCentre() const;

  engine::Ref<Game> game;
  std::deque<Planned> planned_;
  bool swinging_ = false;
  float swingAngle_ = 90.0f;
  // The focus ring was on screen in the frame before: Enter presses only a button seen focused.
  bool focusWasShown_ = false;
};

}  // namespace game
