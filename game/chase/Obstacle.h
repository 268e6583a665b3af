#pragma once
// Obstacle: one hiding place of the spy-on street. Its type says whether hiding behind it is good
// (right) or bad (wrong); its state says whether the runner hides behind it now (anim) or not
// (init). A press on it asks the level for the leap into hiding.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class AudioClip;
class SceneObject;
}  // namespace engine

namespace game {

class Game;
class Level;

class Obstacle : public engine::SceneScript {
  ENGINE_COMPONENT(Obstacle)
  ENGINE_FIELDS
 public:
  enum class Types : std::int32_t { right = 0, wrong = 1 };
  enum class States : std::int32_t { init = 0, anim = 1 };

  Types type() const { return m_type; }
  void SetType(Types value);
  States state() const { return m_state; }
  // Shows the parts of the state; a wrong obstacle then plays its sound.
  void SetState(States value);
  void ChangeType();
  void ChangeState();
  // The press on the obstacle; the bound argument is not used.
  void OnDown(int typeNo);
  void SetTipsActive(bool value);
  bool TipsActive() const;

  // Scene fields.
  Types m_type = Types::right;
  engine::Ref<engine::SceneObject> m_rightObj;
  engine::Ref<engine::SceneObject> m_wrongObj;
  std::vector<engine::Ref<engine::SceneObject>> m_rightInitStateObjs;
  std::vector<engine::Ref<engine::SceneObject>> m_rightAnimStateObjs;
  std::vector<engine::Ref<engine::SceneObject>> m_wrongInitStateObjs;
  std::vector<engine::Ref<engine::SceneObject>> m_wrongAnimStateObjs;
  engine::Ref<engine::SceneObject> m_handTips;
  std::shared_ptr<const engine::AudioClip> m_wrongSound;
  States m_state = States::init;

  template <class V>
  void Fields(V& v);

 protected:
  void OnCreate() override;
  void OnBegin() override;

 private:
  engine::Ref<Game> game;
  engine::Ref<Level> level;
};

const char* ToString(Obstacle::Types type);

template <class V>
void Obstacle::Fields(V& v) {
  v("type", ToString(m_type));
  v("state", m_state == States::init ? "init" : "anim");
  v("handTips", TipsActive());
  v("m_rightObj", m_rightObj);
  v("m_wrongObj", m_wrongObj);
  v("m_rightInitStateObjs", m_rightInitStateObjs);
  v("m_rightAnimStateObjs", m_rightAnimStateObjs);
  v("m_wrongInitStateObjs", m_wrongInitStateObjs);
  v("m_wrongAnimStateObjs", m_wrongAnimStateObjs);
  v("m_handTips", m_handTips);
  v("game", game);
  v("level", level);
}

}  // namespace game
