/*
 * Keeps at most one banner view and passes load, show, hide and destroy requests for it to the
 * advertising SDK. LoadBanner replaces the view and raises isBadLoading_, which the SDK's loaded
 * or loadFailed event lowers again. The SDK is looked up on each call, and without it the requests
 * do nothing.
 */
#include "game/ads/AdBanner.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "game/ads/AdSlot.h"

namespace game {
namespace {
using LoadedHandler = engine::Callback<void()>;
using FailedHandler = engine::Callback<void(const engine::AdError&)>;
}  // namespace

AdBanner::AdBanner(engine::Engine& engine, std::string placementId)
    : engine_(engine), placementId_(std::move(placementId)) {}

AdBanner::~AdBanner() {
  // The SDK may outlive the service and still raise the view's events.
  Unsubscribe();
}

engine::Advertising* AdBanner::Sdk() const {
  return engine_.Find<engine::Advertising>();
}

void AdBanner::Unsubscribe() {
  if (!bad_)
    return;
  bad_->loaded.Remove(LoadedHandler::Bind<&AdBanner::OnBannerAdLoaded>(this));
  bad_->loadFailed.Remove(FailedHandler::Bind<&AdBanner::OnBannerAdLoadFailed>(this));
}

void AdBanner::LoadBanner() {
  // A second call while a load is under way is ignored, so the view being loaded is not destroyed
  // halfway.
  if (isBadLoading_ || placementId_.empty())
    return;
  engine::Advertising* sdk = Sdk();
  if (!sdk)
    return;
  isBadLoading_ = true;
  if (bad_) {
    sdk->DestroyBanner(*bad_);
    bad_.reset();
  }
  // The engine's screen width is the fallback; the device's own screen width replaces it when a
  // Device module exists.
  int width = static_cast<int>(engine_.ScreenSize().x);
  if (const auto* device = engine_.Find<engine::Device>())
    width = device->Screen().width;
  const engine::AdSize size = sdk->AdaptivePortraitBannerSize(width);
  bad_ = sdk->CreateBanner(placementId_, size, engine::AdPosition::Bottom);
  // Without a view no event will come to lower the flag, and leaving it raised would block every
  // later load.
  if (!bad_) {
    isBadLoading_ = false;
    return;
  }
  // Both handlers are attached before the request goes out, so a result raised during the
  // LoadBanner call itself still reaches them.
  bad_->loaded.Add(LoadedHandler::Bind<&AdBanner::OnBannerAdLoaded>(this));
  bad_->loadFailed.Add(FailedHandler::Bind<&AdBanner::OnBannerAdLoadFailed>(this));
  sdk->LoadBanner(*bad_, engine::AdRequest{});
}

void AdBanner::OnBannerAdLoaded() {
  isBadLoading_ = false;
}

void AdBanner::OnBannerAdLoadFailed(const engine::AdError& error) {
  isBadLoading_ = false;
  AdSlot::LogLoadFailed("banner", error);
}

void AdBanner::ShowBanner() {
  if (engine::Advertising* sdk = Sdk(); sdk && bad_)
    sdk->ShowBanner(*bad_);
}

void AdBanner::HideBanner() {
  if (engine::Advertising* sdk = Sdk(); sdk && bad_)
    sdk->HideBanner(*bad_);
}

void AdBanner::RemoveBanner() {
  // Lowered even when there is no view, so a LoadBanner after a removal in mid-load is not turned
  // away.
  isBadLoading_ = false;
  if (!bad_)
    return;
  if (engine::Advertising* sdk = Sdk())
    sdk->DestroyBanner(*bad_);
  bad_.reset();
}

}  // namespace game
