/*
 * Builds a store address from a prefix and an identifier and offers it to the launcher, moving to
 * another target each time the launcher answers false. The numbered JumpMarket checks its
 * arguments and chooses a store; the named jumps only supply a first target. All of them end in
 * OpenChain, which holds the fallback rules and the list of targets already tried.
 */
#include "game/platform/AndroidTool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/platform/StoreLauncher.h"
#include "game/shell/App.h"

namespace game {
namespace {
const std::string PALMPLAY_PREFIX =
    "palmplay://store.transsnet.com/"
    "?entryType=AppDetail&detailType=SOFT&utm_source=pushsdk&_source=psh5&packageName=";
}  // namespace

// The test for empty is needed because all_of accepts an empty range. "com.a_b.c2" passes; "a&b"
// fails at the "&", which in an address would begin another parameter.
bool AndroidTool::IsValidPackage(std::string_view appPackage) {
  return !appPackage.empty() && std::all_of(appPackage.begin(), appPackage.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_';
  });
}

void AndroidTool::JumpMarket(int platform, const std::string& appPackage) {
  if (App* app = App::instance())
    JumpMarket(app->GetEngine(), platform, appPackage);
}

void AndroidTool::JumpMarket(engine::Engine& engine, int platform, const std::string& appPackage) {
  // This check lets the last else below stand for 5 alone.
  if (platform < 0 || platform > 5)
    return;
  if (!IsValidPackage(appPackage)) {
    engine::Log::Warning("AndroidTool: refused a store identifier that is not a package name");
    return;
  }
  // 0 and 1 both lead to Google Play.
  if (platform < 2) {
    JumpGoogleplay(engine, appPackage);
  } else if (platform == 2) {
    JumpTranssion(engine, appPackage);
  } else if (platform == 3) {
    JumpAmazon(engine, appPackage);
  } else if (platform == 4) {
    JumpHuawei(engine, appPackage);
  } else {
    JumpOnestore(engine, appPackage);
  }
}

AndroidTool::Target AndroidTool::GoogleplayTarget() {
  return {GOOGLE_MARKET, "market://details?id="};
}

// With no package named, any app may answer, so a browser can.
AndroidTool::Target AndroidTool::GoogleplayWebTarget() {
  return {"", "https://" + std::string(GOOGLE_PLAY_WEB_HOST) + "/store/apps/details?id="};
}

AndroidTool::Target AndroidTool::OnestoreWebTarget() {
  return {"", "https://" + std::string(ONESTORE_WEB_HOST) + "/"};
}

void AndroidTool::JumpGoogleplay(engine::Engine& engine, const std::string& appPackage) {
  OpenChain(engine, GoogleplayTarget(), appPackage);
}

void AndroidTool::JumpTranssion(engine::Engine& engine, const std::string& appPackage) {
  OpenChain(engine, {TRANSSION_MARKET, PALMPLAY_PREFIX}, appPackage);
}

void AndroidTool::JumpAmazon(engine::Engine& engine, const std::string& appPackage) {
  OpenChain(engine, {AMAZON_MARKET, "amzn://apps/android?p="}, appPackage);
}

void AndroidTool::JumpHuawei(engine::Engine& engine, const std::string& appPackage) {
  OpenChain(engine, {HUAWEI_MARKET, "market://details?id="}, appPackage);
}

void AndroidTool::JumpOnestore(engine::Engine& engine, const std::string& productID) {
  OpenChain(engine, {"", "onestore://common/product/"}, productID);
}

void AndroidTool::JumpGoogleplayWeb(engine::Engine& engine, const std::string& appPackage) {
  OpenChain(engine, GoogleplayWebTarget(), appPackage);
}

void AndroidTool::JumpOnestoreWeb(engine::Engine& engine, const std::string& productID) {
  OpenChain(engine, OnestoreWebTarget(), productID);
}

void AndroidTool::JumpMarket(engine::Engine& engine, const std::string& marketPackage,
                             const std::string& marketUri, const std::string& appPackage) {
  OpenChain(engine, {marketPackage, marketUri}, appPackage);
}

// Example for Amazon and "com.a.b": the Amazon app, the Google Play app and the Google Play web
// page are tried in turn; the next choice is the Google Play app again, so the walk stops. An
// identifier without a dot goes from a failed Amazon app straight to the OneStore web page.
void AndroidTool::OpenChain(engine::Engine& engine, Target first, const std::string& appPackage) {
  auto* launcher = engine.Find<StoreLauncher>();
  std::vector<std::string> tried;
  Target target = std::move(first);
  for (;;) {
    const std::string address = target.marketUri + appPackage;
    engine::Log::Info(target.marketPackage + "," + target.marketUri + "," + appPackage);
    if (!launcher) {
      engine::Log::Info("AndroidTool: no store launcher in this run; not opened: " + address);
      return;
    }
    // The key includes the package because Huawei and Google Play share one address; by address
    // alone, a failed Huawei attempt would end the walk before Google Play.
    tried.push_back(target.marketPackage + "|" + address);
    if (launcher->StartActivity({.data = address, .packageName = target.marketPackage}))
      return;
    // Must come before the dot test: a failed Google Play app with a dotted identifier would
    // otherwise choose itself again and never reach the web page.
    if (target.marketPackage == GOOGLE_MARKET) {
      target = GoogleplayWebTarget();
    } else if (appPackage.find('.') != std::string::npos) {
      target = GoogleplayTarget();
    } else {
      target = OnestoreWebTarget();
    }
    // With no browser either, the rules lead back to a target already tried: stop there.
    if (std::find(tried.begin(), tried.end(),
                  target.marketPackage + "|" + target.marketUri + appPackage) != tried.end()) {
      engine::Log::Warning("AndroidTool: no app could open the store page of " + appPackage);
      return;
    }
  }
}

}  // namespace game
