/*
 * Polls the crates each tick and rewrites the text only when the number at rest on the truck
 * differs from onCar.
 */
#include "game/dragdrop/ToyBox.h"

#include <string>

#include "engine/core/ComponentFields.h"
#include "engine/ui/Text.h"
#include "game/dragdrop/DragDrop.h"
#include "game/shell/App.h"

namespace game {

// Tick writes only on a change, so a starting count of 0 would not appear without this call.
void ToyBox::OnActivate() {
  ShowCount();
}

void ToyBox::Tick() {
  int count = 0;
  for (const auto& crate : m_crates) {
    if (const DragDrop* drag = crate.Get(); drag && drag->isOnCar())
      ++count;
  }
  if (count != onCar) {
    onCar = count;
    ShowCount();
  }
}

void ToyBox::ShowCount() {
  if (engine::Text* text = m_countText.Get()) {
    // The total is the list's size, empty references included.
    const std::string n = std::to_string(onCar) + " / " + std::to_string(m_crates.size());
    text->text = App::GetStrWithLange("车上：" + n, "On the truck: " + n);
  }
}

ENGINE_FIELDS_OF(ToyBox)

}  // namespace game
