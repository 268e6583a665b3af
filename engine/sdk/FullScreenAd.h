#pragma once
// FullScreenAd: a loaded app-open, interstitial or rewarded ad. The SDK that loaded it raises its
// opened and closed events on the frame loop; once destroyed it is never shown again. Shared
// between the SDK and the game, so a handle the game dropped never dangles in the SDK.

#include <cstdint>
#include <string>

#include "engine/core/Callback.h"
#include "engine/sdk/AdTypes.h"

namespace engine {

class FullScreenAd {
 public:
  FullScreenAd(AdFormat format, std::string placementId, std::uint64_t id)
      : format_(format), placementId_(std::move(placementId)), id_(id) {}
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdFormat Format() const { return format_; }
  const std::string& PlacementId() const { return placementId_; }
  // Unique per SDK, in load order.
  std::uint64_t Id() const { return id_; }
  bool IsDestroyed() const { return destroyed_; }

  // Raised by the SDK when the ad takes the screen and when it gives it back.
  Event<> opened;
  Event<> closed;

  // For the SDK: the handle has been released.
  void MarkDestroyed() {
    destroyed_ = true;
    opened.Clear();
    closed.Clear();
  }

 private:
  AdFormat format_;
  std::string placementId_;
  std::uint64_t id_;
  bool destroyed_ = false;
};

}  // namespace engine
