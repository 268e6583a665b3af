#pragma once
// DesktopReview: the in-app review on the desktop: a dialog with five stars that fill up to the
// one chosen, submit and "not now" (ButtonCloseDialog), in the device language. The store review
// exists only on Android, so elsewhere the request fails as it would without the store. Like the
// phone's dialog it sends the application to the background.

#include <array>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/sdk/PendingCallbacks.h"
#include "engine/sdk/ReviewService.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/sdk/desktop/ProductIdentity.h"

namespace engine {

class Engine;
class SceneObject;
class SdkCallLog;
class Text;

class DesktopReview final : public EngineModule, public ReviewService {
 public:
  // The stars of the last submitted review.
  static constexpr const char* STARS_KEY = "DesktopReview_stars";
  static constexpr int STAR_COUNT = 5;

  // `product`: the program the screens speak for.
  DesktopReview(Engine& engine, ProductIdentity product);

  std::shared_ptr<ReviewRequestOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewFlowOperation> LaunchReviewFlow(const ReviewInfo& info) override;

  void Update() override;

 private:
  // Fills the stars up to `stars` (1 to 5) and says what that rating means.
  void SetStars(int stars);
  void Star1() { SetStars(1); }
  void Star2() { SetStars(2); }
  void Star3() { SetStars(3); }
  void Star4() { SetStars(4); }
  void Star5() { SetStars(5); }
  void Submit();
  void Close();

  Engine& engine_;
  ProductIdentity product_;
  SdkCallLog& log_;
  PendingCallbacks pending_;
  int nextToken_ = 1;
  int stars_ = 0;
  Ref<SceneObject> dialog_;
  Ref<Text> starsText_;
  std::array<Ref<Text>, STAR_COUNT> starGlyphs_;
  OverlayLanguage language_ = OverlayLanguage::English;
  std::shared_ptr<ReviewFlowOperation> flow_;
};

}  // namespace engine
