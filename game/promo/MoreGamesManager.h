#pragma once
// MoreGamesManager: the more-games strip. Each time it becomes active it shows one square icon
// button per game of the catalogue, in a new random order and without this game itself; the two
// arrows scroll it while held. A press on an icon opens the game's store page and logs "ad_" and
// the icon's file name. Its icons and their pictures are destroyed whenever it deactivates.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/render/Texture.h"
#include "game/promo/GameItem.h"

namespace engine {
class ScrollRect;
class SceneObject;
}  // namespace engine

namespace game {

class MoreGamesSever;

class MoreGamesManager : public engine::SceneScript {
  ENGINE_COMPONENT(MoreGamesManager)
  ENGINE_FIELDS
 public:
  // Canvas units per second while an arrow is held.
  static constexpr float SCROLL_SPEED = 1000.0f;
  // Room between two icons of the strip, in canvas units.
  static constexpr float ICON_GAP = 24.0f;

  MoreGamesManager() = default;
  MoreGamesManager(const MoreGamesManager& other)
      : SceneScript(other),
        m_childs(other.m_childs),
        m_scrollRect(other.m_scrollRect),
        m_listContent(other.m_listContent),
        m_iconTemplate(other.m_iconTemplate) {}

  // The button of icon `id` (its index in ranList).
  void OnClick(int id);
  // Arrow press (-1 or +1) and release.
  void OnScrollViewDown(int dir);
  void OnScrollViewUp();

  const std::vector<GameItem>& RanList() const { return ranList; }
  const std::vector<engine::Ref<engine::SceneObject>>& RanArr() const { return ranArr; }
  int ScrollDir() const { return scrollDir; }

  // Scene fields.
  std::vector<engine::Ref<engine::SceneObject>> m_childs;
  engine::Ref<engine::ScrollRect> m_scrollRect;
  engine::Ref<engine::SceneObject> m_listContent;
  engine::Ref<engine::SceneObject> m_iconTemplate;

  template <class V>
  void Fields(V& v) {
    v("icons", static_cast<int>(ranArr.size()));
    v("scrollDir", scrollDir);
    v("games", static_cast<int>(ranList.size()));
    v("m_childs", m_childs);
    v("m_scrollRect", m_scrollRect);
    v("m_listContent", m_listContent);
    v("m_iconTemplate", m_iconTemplate);
    v("ranArr", ranArr);
    v("sever", sever);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnRemove() override;
  void Tick() override;

 private:
  void SetListActive(bool value);
  void ClearItem();
  void RandomList();
  void LoadAllImgsCompleted();
  void ReadImgCallback(std::shared_ptr<engine::Texture> texture2D, int index);

  std::vector<GameItem> list;
  std::vector<GameItem> ranList;
  std::vector<engine::Ref<engine::SceneObject>> ranArr;
  bool isDestroy = false;
  int scrollDir = 0;
  // Counts activations, so icons a former activation asked for are not added to this one's strip.
  int showing = 0;
  engine::Ref<MoreGamesSever> sever;
};

}  // namespace game
