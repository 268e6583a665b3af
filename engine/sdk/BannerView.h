#pragma once
// BannerView: a banner the SDK created for one placement at a size and screen position. It loads
// when asked; its loaded and load-failed events are raised on the frame loop.

#include <cstdint>
#include <string>

#include "engine/core/Callback.h"
#include "engine/sdk/AdTypes.h"

namespace engine {

class BannerView {
 public:
  BannerView(std::string placementId, AdSize size, AdPosition position, std::uint64_t id)
      : placementId_(std::move(placementId)), size_(size), position_(position), id_(id) {}
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  const std::string& PlacementId() const { return placementId_; }
  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }
  std::uint64_t Id() const { return id_; }

  bool IsLoaded() const { return loaded_; }
  bool IsVisible() const { return visible_; }
  bool IsDestroyed() const { return destroyed_; }

  Event<> loaded;
  Event<const AdError&> loadFailed;

  // For the SDK.
  void SetLoaded(bool value) { loaded_ = value; }
  void SetVisible(bool value) { visible_ = value; }
  void MarkDestroyed() {
    destroyed_ = true;
    visible_ = false;
    loaded.Clear();
    loadFailed.Clear();
  }

 private:
  std::string placementId_;
  AdSize size_;
  AdPosition position_;
  std::uint64_t id_;
  bool loaded_ = false;
  bool visible_ = true;
  bool destroyed_ = false;
};

}  // namespace engine
