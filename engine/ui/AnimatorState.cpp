/*
 * Plays one named state at a time by keeping an index into the state list and the seconds elapsed
 * in it. Play sets both, Advance adds time, and each then applies the scale tween, while
 * CurrentStateInfo derives the normalised time on demand. Activation registers with the UiSystem
 * before starting a state.
 */
#include "engine/ui/AnimatorState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void AnimatorState::AddState(AnimatorStateDef state) {
  auto it = std::find_if(states_.begin(), states_.end(),
                         [&](const AnimatorStateDef& s) { return s.name == state.name; });
  // Replacing in place keeps the indices steady, so current_ still points at the same name;
  // elapsed_ is kept too.
  if (it != states_.end()) {
    *it = std::move(state);
  } else {
    states_.push_back(std::move(state));
  }
}

void AnimatorState::Play(std::string_view name, float normalizedTime) {
  auto it = std::find_if(states_.begin(), states_.end(),
                         [&](const AnimatorStateDef& s) { return s.name == name; });
  if (it == states_.end()) {
    Log::Warning("AnimatorState on '" + Object().Name() + "': no state named '" +
                 std::string(name) + "'");
    return;
  }
  current_ = static_cast<int>(it - states_.begin());
  // Negative and non-finite starts become 0. A start of 0.25 in a 2 second state sets elapsed_ to
  // 0.5.
  const float start = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
  elapsed_ = start * std::max(0.0f, it->length);
  // Shows the starting scale at once instead of waiting for the next Advance.
  ApplyTween();
}

// Points into states_, so the result must not be kept across AddState, which may reallocate the
// vector.
const AnimatorStateDef* AnimatorState::Current() const {
  if (current_ < 0 || current_ >= static_cast<int>(states_.size()))
    return nullptr;
  return &states_[static_cast<std::size_t>(current_)];
}

AnimatorStateInfo AnimatorState::CurrentStateInfo(int layer) const {
  if (layer != 0) {
    badLayerLog_.Warning("AnimatorState on '" + Object().Name() + "': there is no layer " +
                         std::to_string(layer));
    return {};
  }
  const AnimatorStateDef* state = Current();
  if (!state)
    return {};
  // A state without length has played through as soon as it starts.
  const float t = state->length > 0.0f ? elapsed_ / state->length : 1.0f;
  return {state->name, state->length, t, state->frameRate};
}

bool AnimatorState::IsPlaying(std::string_view name) const {
  const AnimatorStateDef* state = Current();
  return state && state->name == name;
}

void AnimatorState::Advance(float seconds) {
  // Written as a negated comparison so that NaN is refused along with zero and negative steps.
  if (!Current() || !(seconds > 0.0f))
    return;
  elapsed_ += seconds;
  ApplyTween();
}

void AnimatorState::ApplyTween() const {
  const AnimatorStateDef* state = Current();
  if (!state || !state->scale)
    return;
  float t = 1.0f;
  if (state->length > 0.0f) {
    t = elapsed_ / state->length;
    // With 2.5 seconds elapsed in a 1 second state, a loop shows t = 0.5 while a one-shot state
    // holds t = 1.
    t = state->wrap == StateWrap::Loop ? t - std::floor(t) : std::min(t, 1.0f);
  }
  const ScaleTween& tween = *state->scale;
  GetTransform().SetLocalScale(tween.from + (tween.to - tween.from) * t);
}

void AnimatorState::OnActivate() {
  GetEngine().Get<UiSystem>().AddAnimator(*this);
  if (!defaultState.empty()) {
    Play(defaultState);
  } else if (!states_.empty()) {
    Play(states_.front().name);
  }
}

void AnimatorState::OnDeactivate() {
  if (auto* ui = GetEngine().Find<UiSystem>())
    ui->RemoveAnimator(*this);
}

}  // namespace engine
