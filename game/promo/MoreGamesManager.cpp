#include "game/promo/MoreGamesManager.h"

#include <string>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/platform/AnalyticsManager.h"
#include "game/platform/AndroidTool.h"
#include "game/promo/MoreGamesSever.h"
#include "game/shell/GameSettings.h"

namespace game {

void MoreGamesManager::OnCreate() {
  sever = MoreGamesSever::instance();
  ranArr.clear();
}

void MoreGamesManager::OnActivate() {
  // Numbers this showing, so that images requested in an earlier one can be told apart when they
  // arrive late.
  ++showing;
  SetListActive(false);
  if (MoreGamesSever* client = sever.Get()) {
    if (client->data()) {
      LoadAllImgsCompleted();
    } else {
      client->loadAllImgsCompletedEvent.Add(
          engine::Callback<void()>::Bind<&MoreGamesManager::LoadAllImgsCompleted>(this));
    }
  }
}

void MoreGamesManager::OnDeactivate() {
  // Binds the same method and object as OnActivate did, to match the callback added there.
  if (MoreGamesSever* client = sever.Get()) {
    client->loadAllImgsCompletedEvent.Remove(
        engine::Callback<void()>::Bind<&MoreGamesManager::LoadAllImgsCompleted>(this));
  }
  ClearItem();
}

void MoreGamesManager::OnRemove() {
  isDestroy = true;
}

void MoreGamesManager::SetListActive(bool value) {
  for (const auto& child : m_childs) {
    if (engine::SceneObject* object = child.Get())
      object->SetActive(value);
  }
}

void MoreGamesManager::LoadAllImgsCompleted() {
  MoreGamesSever* client = sever.Get();
  if (!client)
    return;
  list = client->moreGamesList();
  // Must run before the request, which takes its indices from ranList.
  RandomList();
  const engine::Ref<MoreGamesManager> self = this;
  const int activation = showing;
  // An image may arrive after the panel was closed, reopened or removed. It is used only if the
  // panel still exists, is active and is in the same showing; otherwise nobody would take it over,
  // so it is destroyed here.
  client->LoadMoreGamesImgsFromLocal(
      ranList, MoreGamesSever::ImgCallback::From(
                   [self, activation](std::shared_ptr<engine::Texture> image, int index) {
                     MoreGamesManager* panel = self.Get();
                     if (panel && panel->showing == activation && panel->IsActiveAndEnabled()) {
                       panel->ReadImgCallback(std::move(image), index);
                     } else if (image) {
                       image->Destroy();
                     }
                   }));
}

void MoreGamesManager::RandomList() {
  const auto* device = GetEngine().Find<engine::Device>();
  const std::string own = MoreGamesSever::OwnShortName(
      device ? std::string_view(device->PackageId()) : GameSettings::PACKAGE_ID);
  std::vector<GameItem> work = list;
  ranList.clear();
  while (!work.empty()) {
    const int i = GetRandom().Range(0, static_cast<int>(work.size()));
    if (work[static_cast<std::size_t>(i)].name != own)
      ranList.push_back(work[static_cast<std::size_t>(i)]);
    work.erase(work.begin() + i);
  }
}

void MoreGamesManager::ReadImgCallback(std::shared_ptr<engine::Texture> texture2D, int index) {
  if (isDestroy || !texture2D)
    return;
  engine::SceneObject* content = m_listContent.Get();
  engine::SceneObject* iconTemplate = m_iconTemplate.Get();
  auto* ownRect = GetComponent<engine::RectTransform>();
  if (!content || !iconTemplate || !ownRect) {
    texture2D->Destroy();
    return;
  }
  engine::SceneObject& icon = engine::SceneObject::Clone(*iconTemplate, content);
  icon.SetName("MoreGamesIcon" + std::to_string(index));
  // Icons are square, with the panel's own height as their side.
  const float side = ownRect->SizeDelta().y;
  if (auto* rect = icon.GetComponent<engine::RectTransform>()) {
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, side);
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, side);
    // Icons line up in arrival order; the content grows to hold them all.
    const float slot = side + ICON_GAP;
    // With a side of 100 and a gap of 10, the first two icons sit at 10 and 120, and the content
    // is then 230 wide. This icon joins ranArr only at the end, hence the + 1 in the width.
    rect->SetAnchoredPosition({ICON_GAP + slot * static_cast<float>(ranArr.size()), 0.0f});
    if (auto* contentRect = content->GetComponent<engine::RectTransform>()) {
      contentRect->SetSizeWithCurrentAnchors(
          engine::RectAxis::Horizontal, ICON_GAP + slot * static_cast<float>(ranArr.size() + 1));
    }
  }
  if (auto* image = icon.GetComponent<engine::Image>())
    image->sprite = engine::Sprite::FromTexture(std::move(texture2D));
  if (auto* button = icon.GetComponent<engine::Button>()) {
    const engine::Ref<MoreGamesManager> self = this;
    // Captures a Ref instead of a bare pointer, so a click after the panel is gone does nothing.
    button->onClick.Add(engine::Callback<void()>::From([self, index] {
      if (MoreGamesManager* panel = self.Get())
        panel->OnClick(index);
    }));
  }
  // Shown only once size, picture and click handler are set.
  icon.SetActive(true);
  ranArr.emplace_back(&icon);
}

void MoreGamesManager::OnClick(int id) {
  MoreGamesSever* client = sever.Get();
  if (!client || id < 0 || id >= static_cast<int>(ranList.size()))
    return;
  const GameItem& item = ranList[static_cast<std::size_t>(id)];
  // The client's platform chooses the store, as the ids are those of that store's catalogue.
  AndroidTool::JumpMarket(GetEngine(), static_cast<int>(client->platform()), item.id);
  // "promo/chess.png" is logged as "ad_chess.png". Without a slash, rfind gives npos, and npos + 1
  // wraps to 0, so the whole string is used.
  AnalyticsManager::LogEvent(GetEngine(), "ad_" + item.imgURL.substr(item.imgURL.rfind('/') + 1));
}

// Works from the newest icon back and skips those already gone. The texture goes first because it
// is reached through the sprite, and the sprite through the icon.
void MoreGamesManager::ClearItem() {
  for (auto it = ranArr.rbegin(); it != ranArr.rend(); ++it) {
    engine::SceneObject* icon = it->Get();
    if (!icon)
      continue;
    if (auto* image = icon->GetComponent<engine::Image>(); image && image->sprite) {
      if (const auto& texture = image->sprite->GetTexture())
        texture->Destroy();
      image->sprite->Destroy();
      image->sprite.reset();
    }
    icon->Destroy();
    it->Reset(nullptr);
  }
  ranArr.clear();
}

// Only stores the direction; Tick does the scrolling for as long as it is not 0.
void MoreGamesManager::OnScrollViewDown(int dir) {
  scrollDir = dir;
}

void MoreGamesManager::OnScrollViewUp() {
  scrollDir = 0;
}

void MoreGamesManager::Tick() {
  engine::ScrollRect* scroll = m_scrollRect.Get();
  if (scrollDir == 0 || !scroll)
    return;
  const float p = scroll->NormalizedPosition();
  // A negative direction moves the position towards 1 and a positive one towards 0. At the end it
  // is heading for, no more speed is given; the other direction still works. The velocity is set
  // anew on each tick while the button is held.
  if ((p < 1.0f && scrollDir < 0) || (p > 0.0f && scrollDir > 0))
    scroll->SetVelocity({static_cast<float>(scrollDir) * SCROLL_SPEED, 0.0f});
}

ENGINE_FIELDS_OF(MoreGamesManager)

}  // namespace game
