#include "game/screens/UIExtras.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/screens/UIEndAnim.h"
#include "game/screens/UILevelEnd.h"
#include "game/shell/App.h"
#include "game/shell/SceneLoader.h"

namespace game {

void UIExtras::OpenLevelEnd(UILevelEnd* screen) {
  if (!screen)
    return;
  screen->Object().SetActive(true);
  // Activation alone would leave the titles as they were and request no interstitial, since
  // UILevelEnd does both in Init.
  screen->Init();
}

void UIExtras::OpenLevelComplete() {
  OpenLevelEnd(m_levelComplete.Get());
}

void UIExtras::OpenLevelFailed() {
  OpenLevelEnd(m_levelFailed.Get());
}

void UIExtras::OpenLevelCompleted() {
  if (engine::SceneObject* screen = m_levelCompleted.Get())
    screen->SetActive(true);
}

void UIExtras::PlayEndAnim() {
  if (UIEndAnim* anim = m_endAnim.Get()) {
    anim->PlayEndAnim(nextEndIsWin);
    // Flipped only when there was a screen to play on, so an unset reference uses up no turn:
    // true, false, true gives win, lose, win.
    nextEndIsWin = !nextEndIsWin;
  }
}

void UIExtras::OpenTimeOffer() {
  if (engine::SceneObject* offer = m_timeOffer.Get())
    offer->SetActive(true);
}

void UIExtras::OpenLevelSelected() {
  if (engine::SceneObject* panel = m_levelSelected.Get())
    panel->SetActive(true);
}

void UIExtras::OpenToyBox() {
  if (engine::SceneObject* gallery = m_gallery.Get())
    gallery->SetActive(false);
  if (engine::SceneObject* toyBox = m_toyBox.Get())
    toyBox->SetActive(true);
  if (engine::SceneObject* ui = m_toyBoxUI.Get())
    ui->SetActive(true);
}

// Undoes OpenToyBox in the opposite order, so the gallery comes back after both toy box objects
// are off.
void UIExtras::CloseToyBox() {
  if (engine::SceneObject* toyBox = m_toyBox.Get())
    toyBox->SetActive(false);
  if (engine::SceneObject* ui = m_toyBoxUI.Get())
    ui->SetActive(false);
  if (engine::SceneObject* gallery = m_gallery.Get())
    gallery->SetActive(true);
}

void UIExtras::BackTitle() {
  if (SceneLoader* loader = App::instance() ? App::instance()->sceneLoader() : nullptr) {
    loader->Load("UI");
  } else {
    engine::Log::Warning("UIExtras: no scene loader; cannot go back to the title");
  }
}

ENGINE_FIELDS_OF(UIExtras)

}  // namespace game
