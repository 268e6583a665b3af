#pragma once
// UiSystem: the interface module. It keeps the active canvases, draws them over the world as one
// DrawSource of the Renderer (canvases by sortingOrder, each in hierarchy order: parents first,
// later siblings on top), takes pointer presses as the interface PointerLayer of the PressRouter
// (the topmost raycast target wins; a press on any interface element never reaches the world),
// turns presses and releases into button clicks and scroll drags, and moves scroll views and
// animator states once per frame in its Update, after every script's Tick.
//
// Created on first use by the interface components (engine.Get<UiSystem>()); it creates the
// Renderer and the PressRouter if they are not there yet, so that both outlive it. Works the
// same with the null drawing backend: layout, hit tests and ScreenPointOf need no window.

#include <optional>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/input/PointerLayer.h"
#include "engine/render/DrawList.h"

namespace engine {

class AnimatorState;
class Button;
class Canvas;
class Engine;
class SceneObject;
class ScrollRect;

class UiSystem final : public EngineModule, public DrawSource, public PointerLayer {
 public:
  static constexpr int DRAW_LAYER = 100;
  static constexpr int POINTER_ORDER = 100;

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Components register themselves while active; adding twice or removing an unknown one is
  // ignored.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddScrollRect(ScrollRect& scroll);
  void RemoveScrollRect(ScrollRect& scroll);
  void AddAnimator(AnimatorState& animator);
  void RemoveAnimator(AnimatorState& animator);

  // The active root canvases in drawing order (the last is on top).
  std::vector<Canvas*> Canvases() const;
  // The topmost interface object under a screen point (pixels, y up) that takes presses: a
  // raycast-target graphic, or a scroll view's viewport area. nullptr when there is none.
  SceneObject* Raycast(Vec2 screen) const;
  // The button a press at the point would reach (it may not be interactable), or nullptr.
  Button* ButtonAt(Vec2 screen) const;

  // Keyboard and gamepad focus: one button of the screen on top, drawn with a ring around it.
  // A button can take the focus when it accepts presses and a press at the centre of its visible
  // part would reach it (so buttons under an open panel's dim cannot). FocusableButtons lists them
  // in drawing order.
  std::vector<Button*> FocusableButtons() const;
  // Moves the focus to the nearest focusable button whose centre lies in `direction` (screen, y
  // up) from the focused one's; the focus stays when there is none that way. Without a focused
  // button it goes to the one nearest the screen's centre, among the focusFirst ones if any can
  // take it. Returns the focused button or nullptr.
  Button* MoveFocus(Vec2 direction);
  // The focused button while it can still take the focus, else nullptr.
  Button* FocusedButton() const;
  // Whether the ring around the focused button is drawn: there is one and the player's latest
  // input was a key. A press or move of the pointer hides it; the focus itself stays, and the
  // next key shows it again where it was.
  bool FocusRingShown() const;
  void ClearFocus();

  // Runs when a press lands on a button that takes it, just before that button's onPointerDown:
  // for what every button does alike (the interface's press sound).
  Event<> onButtonDown;

  void Update() override;
  // The centre on screen of an object's interface rectangle, when it is in a canvas.
  std::optional<Vec2> ScreenPointOf(const SceneObject& object) const override;

  int DrawLayer() const override { return DRAW_LAYER; }
  void AppendDrawItems(DrawList& list) override;

  int PointerOrder() const override { return POINTER_ORDER; }
  bool OnPointerDown(Vec2 screen) override;
  void OnPointerHeld(Vec2 screen) override;
  void OnPointerUp(Vec2 screen) override;

 private:
  // How the buttons an object lies on show their state, passed down to everything under them.
  struct ButtonLook {
    Vec2 drawOffset;      // a held button draws lower
    bool dimmed = false;  // a button that is not interactable draws faded
  };
  // One interface object as laid out for this frame.
  struct Element {
    SceneObject* object;
    Rect screenRect;
    float scale;
    ButtonLook look;
    std::optional<Rect> clip;
  };
  std::vector<Element> Layout(const Canvas& canvas) const;
  void Walk(SceneObject& object, float scale, ButtonLook look, std::optional<Rect> clip,
            std::vector<const void*> viewports, std::vector<Element>& out) const;
  void ResetPress();

  Engine& engine_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<ScrollRect>> scrolls_;
  std::vector<Ref<AnimatorState>> animators_;

  Ref<Button> focused_;

  // The current press, from pointer down to pointer up.
  Ref<Button> pressed_;
  Ref<ScrollRect> dragCandidate_;
  Vec2 pressPoint_;
  bool clickEligible_ = false;
  bool dragging_ = false;
};

}  // namespace engine
