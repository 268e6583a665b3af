#include "engine/sdk/desktop/DesktopReview.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
constexpr OverlayWords PROMPT{"Tap a star to rate it in the store", "点击星星，在商店里为它评分"};
constexpr OverlayWords SUBMIT{"Submit", "提交"};
constexpr OverlayWords NOT_NOW{"Not now", "以后再说"};
// What each number of stars says, from one to five.
constexpr OverlayWords VERDICTS[] = {{"Not for me", "不喜欢"},
                                     {"Could be better", "还可以更好"},
                                     {"It's OK", "还不错"},
                                     {"I like it", "很喜欢"},
                                     {"I love it!", "超级喜欢！"}};
constexpr const char* FULL_STAR = "★";
constexpr const char* EMPTY_STAR = "☆";
constexpr Color EMPTY_STAR_COLOR = Color::Hex(0x9FA8B5);

// "Enjoying <name>?" in the overlay's language.
std::string Title(OverlayLanguage language, const ProductIdentity& product) {
  const std::string name = product.name.In(language);
  return language == OverlayLanguage::Chinese ? "喜欢" + name + "吗？" : "Enjoying " + name + "?";
}
}  // namespace

DesktopReview::DesktopReview(Engine& engine, ProductIdentity product)
    : engine_(engine), product_(std::move(product)), log_(SdkCallLog::Of(engine)) {}

void DesktopReview::Update() {
  // Unscaled time keeps the delays in real time, whatever the game's time scale is.
  pending_.Advance(engine_.GetTime().UnscaledDeltaTime());
}

std::shared_ptr<ReviewRequestOperation> DesktopReview::RequestReviewFlow() {
  log_.Record("review", "RequestReviewFlow");
  auto operation = std::make_shared<ReviewRequestOperation>();
  const auto* device = engine_.Find<Device>();
  // Without a Device module the request fails like on a platform without the store.
  const bool hasStore = device && device->GetPlatform() == Platform::Android;
  // A number is used up even by a request that will fail. Counting starts at 1, so a granted token
  // is positive and passes the check in LaunchReviewFlow.
  const int token = nextToken_++;
  pending_.Schedule(0.2, [operation, hasStore, token] {
    if (hasStore) {
      operation->info.token = token;
    } else {
      operation->error = ReviewErrorCode::PlayStoreNotFound;
    }
    // Completion comes last, so whoever reacts to it finds the token or the error already filled
    // in.
    operation->Complete();
  });
  return operation;
}

std::shared_ptr<ReviewFlowOperation> DesktopReview::LaunchReviewFlow(const ReviewInfo& info) {
  log_.Record("review", "LaunchReviewFlow", {std::to_string(info.token)});
  auto operation = std::make_shared<ReviewFlowOperation>();
  // A refused call returns before touching flow_, stars_ or the labels, so an open dialog keeps
  // its own operation and rating.
  if (dialog_ || info.token <= 0) {
    // A flow the store did not grant, or a second one at once, is not shown; the game is told
    // it ended, as the store does.
    pending_.Schedule(0.0, [operation] { operation->Complete(); });
    return operation;
  }
  // Close completes this operation later. The rating is cleared because the member outlives each
  // dialog, and the language is fixed here so that later verdicts match the title.
  flow_ = operation;
  stars_ = 0;
  language_ = DesktopOverlay::LanguageOf(engine_);
  SceneObject& screen = DesktopOverlay::CreateScreen(engine_, "ReviewDialog", DesktopOverlay::DIM);
  SceneObject& panel = DesktopOverlay::AddPanel(engine_, screen, "Panel", {0.0f, 0.0f},
                                                {780.0f, 500.0f}, DesktopOverlay::PANEL);
  DesktopOverlay::AddLabel(panel, "Title", Title(language_, product_), {0.0f, 180.0f},
                           {720.0f, 64.0f}, DesktopOverlay::TITLE_SIZE, DesktopOverlay::INK);
  // One label serves twice: it shows the prompt until the first star press, then SetStars replaces
  // the text with the verdict.
  starsText_ = &DesktopOverlay::AddLabel(panel, "Stars", PROMPT.In(language_), {0.0f, 118.0f},
                                         {720.0f, 44.0f}, 28.0f, DesktopOverlay::MUTED);
  using Handler = Callback<void()>;
  // A click handler takes no argument, so each star has its own method. The order must follow the
  // star index: handlers[0] gives one star, handlers[4] five.
  const Handler handlers[] = {
      Handler::Bind<&DesktopReview::Star1>(this), Handler::Bind<&DesktopReview::Star2>(this),
      Handler::Bind<&DesktopReview::Star3>(this), Handler::Bind<&DesktopReview::Star4>(this),
      Handler::Bind<&DesktopReview::Star5>(this)};
  for (int i = 0; i < STAR_COUNT; ++i) {
    // A star is its glyph on a clear pressable square, so a press anywhere near it counts.
    SceneObject& star = panel.CreateChild("ButtonStar" + std::to_string(i + 1));
    auto& rect = star.AddComponent<RectTransform>();
    rect.SetSizeDelta({110.0f, 110.0f});
    // The row is centred on the panel: the x positions are -250, -125, 0, 125 and 250. Squares 110
    // wide at steps of 125 leave gaps of 15.
    rect.SetAnchoredPosition({-250.0f + 125.0f * static_cast<float>(i), 20.0f});
    star.AddComponent<Image>().color = Color::Hex(0xFFFFFF, 0.0f);
    star.AddComponent<Button>().onClick.Add(handlers[i]);
    starGlyphs_[static_cast<std::size_t>(i)] = &DesktopOverlay::AddLabel(
        star, "Glyph", EMPTY_STAR, {0.0f, 0.0f}, {110.0f, 110.0f}, 84.0f, EMPTY_STAR_COLOR);
  }
  DesktopOverlay::AddButton(engine_, panel, "ButtonSubmitReview", SUBMIT.In(language_),
                            {-140.0f, -160.0f}, {240.0f, 80.0f}, DesktopOverlay::PRIMARY)
      .onClick.Add(Handler::Bind<&DesktopReview::Submit>(this));
  DesktopOverlay::AddButton(engine_, panel, "ButtonCloseDialog", NOT_NOW.In(language_),
                            {140.0f, -160.0f}, {240.0f, 80.0f}, DesktopOverlay::SECONDARY)
      .onClick.Add(Handler::Bind<&DesktopReview::Close>(this));
  // From here on a further launch is refused, until Close resets this reference.
  dialog_ = &screen;
  engine_.Suspend(true);
  return operation;
}

// The rating must be at least 1, since the verdict is read at stars - 1. With 3, glyphs 0 to 2
// turn full and gold, 3 and 4 turn empty, and the label shows VERDICTS[2], "It's OK". Every glyph
// is rewritten, so a lower choice also empties stars filled before.
void DesktopReview::SetStars(int stars) {
  stars_ = stars;
  for (int i = 0; i < STAR_COUNT; ++i) {
    if (Text* glyph = starGlyphs_[static_cast<std::size_t>(i)].Get()) {
      const bool full = i < stars;
      glyph->text = full ? FULL_STAR : EMPTY_STAR;
      glyph->color = full ? DesktopOverlay::GOLD : EMPTY_STAR_COLOR;
    }
  }
  if (Text* text = starsText_.Get()) {
    text->text = VERDICTS[stars - 1].In(language_);
    text->color = DesktopOverlay::INK;
  }
}

void DesktopReview::Submit() {
  if (stars_ > 0) {
    auto* store = engine_.Find<SettingsStore>();
    if (store && !store->SetInt(STARS_KEY, stars_))
      Log::Info("DesktopReview: the stars given are not in the settings file yet");
    log_.Record("review", "Submitted", {std::to_string(stars_)});
  }
  Close();
}

void DesktopReview::Close() {
  if (SceneObject* screen = dialog_.Get())
    screen->Destroy();
  // The empty reference lets the next LaunchReviewFlow through.
  dialog_.Reset();
  starsText_.Reset();
  for (auto& glyph : starGlyphs_)
    glyph.Reset();
  // The store never says what the user did; the flow just ends.
  if (auto flow = std::move(flow_))
    flow->Complete();
  // The resume is queued, so it happens on a later Update and not inside the button's click; the
  // flow has completed by then.
  pending_.Schedule(0.0, [this] { engine_.Suspend(false); });
}

}  // namespace engine
