/*
 * Shows the current language's single text if it has one, and otherwise an entry of that
 * language's list. The choice is made again at each activation, so a language change shows up
 * then; without an App, English is used.
 */
#include "game/localisation/TextLangeAdapter.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shell/App.h"

namespace game {
namespace {
bool IsChinese() {
  const App* app = App::instance();
  return app && app->Language() == App::Languages::CN;
}
}  // namespace

void TextLangeAdapter::OnCreate() {
  tmpText = GetComponent<engine::Text>();
  if (!tmpText)
    engine::Log::Warning("TextLangeAdapter on '" + Object().Path() + "' has no text element");
}

void TextLangeAdapter::OnActivate() {
  const std::string& s = IsChinese() ? m_cnString : m_enString;
  if (s.empty()) {
    GotoFrame(m_index);
  } else if (engine::Text* t = tmpText.Get()) {
    t->text = s;
  }
}

void TextLangeAdapter::GotoFrame(int i) {
  // Stored before the checks, so an index that cannot be shown yet is tried again at the next
  // activation.
  m_index = i;
  engine::Text* t = tmpText.Get();
  if (!t || i < 0)
    return;
  const std::vector<std::string>& texts = IsChinese() ? m_cnStrings : m_enStrings;
  if (static_cast<std::size_t>(i) < texts.size())
    t->text = texts[static_cast<std::size_t>(i)];
}

std::string TextLangeAdapter::text() const {
  const engine::Text* t = tmpText.Get();
  // tmpText is filled in OnCreate; the lookup serves calls made before that.
  if (!t)
    t = GetComponent<engine::Text>();
  return t ? t->text : std::string();
}

ENGINE_FIELDS_OF(TextLangeAdapter)

}  // namespace game
