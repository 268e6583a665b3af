/*
 * Shows a hiding place by switching scene parts on and off, and hands a press on it to the spy-on
 * level. The type chooses between two root parts; the state chooses between two lists that belong
 * to that type. OnBegin looks up the level and applies the stored type and state to the parts.
 */
#include "game/chase/Obstacle.h"
#include "game/audio/AudioClipList.h"
#include "game/audio/AudioManager.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PressHandlers.h"
#include "game/chase/ChaseSupport.h"
#include "game/chase/Level.h"
#include "game/shell/Game.h"

namespace game {
namespace {

void ShowAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool shown) {
  for (const auto& o : objects) {
    if (o)
      o->SetActive(shown);
  }
}

}  // namespace

const char* ToString(Obstacle::Types type) {
  return type == Obstacle::Types::right ? "right" : "wrong";
}

ENGINE_FIELDS_OF(Obstacle)

void Obstacle::OnCreate() {
  // Each obstacle answers the presses on its own object; a clone must not call its template.
  if (auto* handlers = GetComponent<engine::PressHandlers>()) {
    handlers->onPress.Clear();
    handlers->onPress.Add(engine::Callback<void(int)>::Bind<&Obstacle::OnDown>(this));
  }
}

void Obstacle::OnBegin() {
  game = RunningGame();
  level = game ? game->level.Get() : nullptr;
  ChangeType();
  ChangeState();
}

void Obstacle::SetType(Types value) {
  m_type = value;
  ChangeType();
}

// The sound depends on the type alone: a wrong obstacle that has one plays it on a return to init
// as well.
void Obstacle::SetState(States value) {
  m_state = value;
  ChangeState();
  if (m_type == Types::wrong && m_wrongSound)
    AudioManager::PlayEffectAtCamera(GetEngine(), m_wrongSound);
}

void Obstacle::ChangeType() {
  if (m_rightObj)
    m_rightObj->SetActive(m_type == Types::right);
  if (m_wrongObj)
    m_wrongObj->SetActive(m_type == Types::wrong);
}

// Touches only the lists of the current type, so m_type has to be set first. With wrong and anim,
// the wrong init parts hide and the wrong anim parts show.
void Obstacle::ChangeState() {
  const bool init = m_state == States::init;
  if (m_type == Types::right) {
    ShowAll(m_rightInitStateObjs, init);
    ShowAll(m_rightAnimStateObjs, !init);
  } else {
    ShowAll(m_wrongInitStateObjs, init);
    ShowAll(m_wrongAnimStateObjs, !init);
  }
}

void Obstacle::OnDown(int typeNo) {
  (void)typeNo;
  // Without a level the press just hides the tips.
  if (Level* spyOn = level.Get())
    spyOn->CreatePlayerFly(*this);
  SetTipsActive(false);
}

void Obstacle::SetTipsActive(bool value) {
  if (m_handTips)
    m_handTips->SetActive(value);
}

bool Obstacle::TipsActive() const {
  return m_handTips && m_handTips->ActiveSelf();
}

}  // namespace game
