#pragma once
// UIExtras: the gallery ("Extras"), reached from the settings panel: a card for each screen no
// level opens (the level-end screen of both types, the level-completed screen, the end animation,
// the time offer, the title's level-selection panel) and for the toy box, and a way back to the
// title.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class SceneObject;
}

namespace game {

class UIEndAnim;
class UILevelEnd;

class UIExtras : public engine::SceneScript {
  ENGINE_COMPONENT(UIExtras)
  ENGINE_FIELDS
 public:
  // Card actions.
  void OpenLevelComplete();
  void OpenLevelFailed();
  void OpenLevelCompleted();
  // Plays the win picture, then the lose picture at the next press, and so on.
  void PlayEndAnim();
  void OpenTimeOffer();
  void OpenLevelSelected();
  // The toy box takes the whole view while open; closing it brings the cards back.
  void OpenToyBox();
  void CloseToyBox();
  void BackTitle();

  // Scene fields.
  engine::Ref<UILevelEnd> m_levelComplete;
  engine::Ref<UILevelEnd> m_levelFailed;
  engine::Ref<engine::SceneObject> m_levelCompleted;
  engine::Ref<UIEndAnim> m_endAnim;
  engine::Ref<engine::SceneObject> m_timeOffer;
  engine::Ref<engine::SceneObject> m_levelSelected;
  // The gallery's canvas (cards and background), and the toy box's world and its canvas.
  engine::Ref<engine::SceneObject> m_gallery;
  engine::Ref<engine::SceneObject> m_toyBox;
  engine::Ref<engine::SceneObject> m_toyBoxUI;

  bool nextEndIsWin = true;

  template <class V>
  void Fields(V& v) {
    v("nextEndIsWin", nextEndIsWin);
    v("m_levelComplete", m_levelComplete);
    v("m_levelFailed", m_levelFailed);
    v("m_levelCompleted", m_levelCompleted);
    v("m_endAnim", m_endAnim);
    v("m_timeOffer", m_timeOffer);
    v("m_levelSelected", m_levelSelected);
    v("m_gallery", m_gallery);
    v("m_toyBox", m_toyBox);
    v("m_toyBoxUI", m_toyBoxUI);
  }

 private:
  void OpenLevelEnd(UILevelEnd* screen);
};

}  // namespace game
