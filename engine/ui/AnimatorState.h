#pragma once
// AnimatorState: a small state machine for interface animations. It holds named states, each of
// a length in seconds, plays one at a time on its single layer (layer 0) and reports the current
// state's normalised time: seconds played / length, growing past 1 once the state has played
// through (a looping state counts its loops in the whole part). Code that waits for an
// animation to finish waits for 1 or more. A state may also tween the object's local scale
// between two values over its length (clamped after the end; a looping state restarts it).
// Time is the engine's scaled frame time, advanced by the UiSystem after every script's Tick.
// Each activation plays `defaultState` from its start.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LogOnce.h"
#include "engine/core/Vec.h"

namespace engine {

enum class StateWrap { Once, Loop };

struct ScaleTween {
  Vec3 from{1.0f, 1.0f, 1.0f};
  Vec3 to{1.0f, 1.0f, 1.0f};
};

struct AnimatorStateDef {
  std::string name;
  float length = 1.0f;  // seconds; lengths at or below zero are taken as finished at once
  StateWrap wrap = StateWrap::Once;
  std::optional<ScaleTween> scale;
  // Keyframes per second the state was authored at (its frame count is length x frame rate).
  float frameRate = 60.0f;
};

// What the current state of a layer is doing.
struct AnimatorStateInfo {
  std::string name;
  float length = 0.0f;
  float normalizedTime = 0.0f;
  float frameRate = 0.0f;
};

class AnimatorState final : public Component {
  ENGINE_COMPONENT(AnimatorState)

 public:
  AnimatorState() = default;
  AnimatorState(const AnimatorState& other) = default;

  // Played from its start at every activation; empty: the first state added.
  std::string defaultState;

  // Adds a state, or replaces the one of the same name.
  void AddState(AnimatorStateDef state);
  // Plays the named state from `normalizedTime` (0: its start). An unknown name is logged and
  // changes nothing.
  void Play(std::string_view name, float normalizedTime = 0.0f);
  // The current state of `layer`; only layer 0 exists, others read as empty (logged once).
  AnimatorStateInfo CurrentStateInfo(int layer = 0) const;
  float NormalizedTime() const { return CurrentStateInfo(0).normalizedTime; }
  bool IsPlaying(std::string_view name) const;

  // Moves the current state on by `seconds` (called by the UiSystem).
  void Advance(float seconds);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  const AnimatorStateDef* Current() const;
  void ApplyTween() const;

  std::vector<AnimatorStateDef> states_;
  int current_ = -1;
  float elapsed_ = 0.0f;
  mutable LogOnce badLayerLog_;
};

}  // namespace engine
