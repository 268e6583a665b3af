#pragma once
// TextLangeAdapter: a text element that carries its own Chinese and English texts (one each, or a
// list of each for elements that switch between several) and shows the current language's each
// time it becomes active.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class Text;
}

namespace game {

class TextLangeAdapter : public engine::SceneScript {
  ENGINE_COMPONENT(TextLangeAdapter)
  ENGINE_FIELDS
 public:
  // Shows text `i` of the current language's list; an index outside the list only records `i`.
  void GotoFrame(int i);

  // The text shown now ("" without a text element).
  std::string text() const;
  int index() const { return m_index; }

  // Scene fields.
  std::string m_cnString;
  std::string m_enString;
  std::vector<std::string> m_cnStrings;
  std::vector<std::string> m_enStrings;

  template <class V>
  void Fields(V& v) {
    v("index", m_index);
    v("text", text());
    v("tmpText", tmpText);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  engine::Ref<engine::Text> tmpText;
  int m_index = 0;
};

}  // namespace game
