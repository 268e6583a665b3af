#include "engine/sdk/desktop/DesktopReview.h"

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

DesktopReview::DesktopReview(Engine& engine) : engine_(engine), log_(SdkCallLog::Of(engine)) {}

void DesktopReview::Update() {
  pending_.Advance(engine_.GetTime().UnscaledDeltaTime());
}

std::shared_ptr<ReviewRequestOperation> DesktopReview::RequestReviewFlow() {
  log_.Record("review", "RequestReviewFlow");
  auto operation = std::make_shared<ReviewRequestOperation>();
  const auto* device = engine_.Find<Device>();
  const bool hasStore = device && device->GetPlatform() == Platform::Android;
  const int token = nextToken_++;
  pending_.Schedule(0.2, [operation, hasStore, token] {
    if (hasStore) {
      operation->info.token = token;
    } else {
      operation->error = ReviewErrorCode::PlayStoreNotFound;
    }
    operation->Complete();
  });
  return operation;
}

std::shared_ptr<ReviewFlowOperation> DesktopReview::LaunchReviewFlow(const ReviewInfo& info) {
  log_.Record("review", "LaunchReviewFlow", {std::to_string(info.token)});
  auto operation = std::make_shared<ReviewFlowOperation>();
  if (dialog_ || info.token <= 0) {
    // A flow the store did not grant, or a second one at once, is not shown; the game is told
    // it ended, as the store does.
    pending_.Schedule(0.0, [operation] { operation->Complete(); });
    return operation;
  }
  flow_ = operation;
  stars_ = 0;
  SceneObject& screen = DesktopOverlay::CreateScreen(engine_, "ReviewDialog", DesktopOverlay::DIM);
  DesktopOverlay::AddPanel(screen, "Panel", {0.0f, 0.0f}, {760.0f, 460.0f}, DesktopOverlay::PANEL);
  DesktopOverlay::AddLabel(screen, "Title", "Enjoying Boss Dash?", {0.0f, 160.0f}, {700.0f, 70.0f},
                           48.0f, DesktopOverlay::INK);
  starsText_ = &DesktopOverlay::AddLabel(screen, "Stars", "Tap a star to rate", {0.0f, 90.0f},
                                         {700.0f, 50.0f}, 30.0f, DesktopOverlay::INK);
  using Handler = Callback<void()>;
  const Handler handlers[] = {
      Handler::Bind<&DesktopReview::Star1>(this), Handler::Bind<&DesktopReview::Star2>(this),
      Handler::Bind<&DesktopReview::Star3>(this), Handler::Bind<&DesktopReview::Star4>(this),
      Handler::Bind<&DesktopReview::Star5>(this)};
  for (int i = 0; i < 5; ++i) {
    DesktopOverlay::AddButton(screen, "ButtonStar" + std::to_string(i + 1), std::to_string(i + 1),
                              {-240.0f + 120.0f * static_cast<float>(i), 10.0f}, {96.0f, 80.0f},
                              Color::Hex(0xFFC93C))
        .onClick.Add(handlers[i]);
  }
  DesktopOverlay::AddButton(screen, "ButtonSubmitReview", "Submit", {-140.0f, -140.0f},
                            {240.0f, 80.0f}, DesktopOverlay::PRIMARY)
      .onClick.Add(Handler::Bind<&DesktopReview::Submit>(this));
  DesktopOverlay::AddButton(screen, "ButtonCloseDialog", "Not now", {140.0f, -140.0f},
                            {240.0f, 80.0f}, DesktopOverlay::SECONDARY)
      .onClick.Add(Handler::Bind<&DesktopReview::Close>(this));
  dialog_ = &screen;
  engine_.Suspend(true);
  return operation;
}

void DesktopReview::SetStars(int stars) {
  stars_ = stars;
  if (Text* text = starsText_.Get())
    text->text =
        std::string(static_cast<std::size_t>(stars), '*') + "  " + std::to_string(stars) + " of 5";
}

void DesktopReview::Submit() {
  if (stars_ > 0) {
    if (auto* store = engine_.Find<SettingsStore>())
      store->SetInt(STARS_KEY, stars_);
    log_.Record("review", "Submitted", {std::to_string(stars_)});
  }
  Close();
}

void DesktopReview::Close() {
  if (SceneObject* screen = dialog_.Get())
    screen->Destroy();
  dialog_.Reset();
  starsText_.Reset();
  // The store never says what the user did; the flow just ends.
  if (auto flow = std::move(flow_))
    flow->Complete();
  pending_.Schedule(0.0, [this] { engine_.Suspend(false); });
}

}  // namespace engine
