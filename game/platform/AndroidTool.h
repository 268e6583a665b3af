#pragma once
// AndroidTool: opens the page of a game in an Android app store. Each store has its own app and
// deep link; when the app cannot answer, the link falls back to another store app or to the store's
// web page. Intents go to the engine's StoreLauncher; with none (headless runs) they are logged
// only. Static operations, no state.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class StoreLauncher;

class AndroidTool {
 public:
  static constexpr const char* GOOGLE_MARKET = "com.android.vending";
  static constexpr const char* TRANSSION_MARKET = "com.transsnet.store";
  static constexpr const char* AMAZON_MARKET = "com.amazon.venezia";
  static constexpr const char* HUAWEI_MARKET = "com.huawei.appmarket";
  static constexpr std::string_view GOOGLE_PLAY_WEB_HOST = "play.google.com";
  static constexpr std::string_view ONESTORE_WEB_HOST = "onesto.re";

  // Opens `appPackage` in the store of `platform` (MoreGamesSever::Platforms); other values do
  // nothing. An identifier that is not made of letters, digits, "." and "_" is refused (logged),
  // since it comes from a downloaded catalogue and ends up in an address.
  static void JumpMarket(int platform, const std::string& appPackage);
  static void JumpMarket(engine::Engine& engine, int platform, const std::string& appPackage);

  static void JumpGoogleplay(engine::Engine& engine, const std::string& appPackage);
  static void JumpTranssion(engine::Engine& engine, const std::string& appPackage);
  static void JumpAmazon(engine::Engine& engine, const std::string& appPackage);
  static void JumpHuawei(engine::Engine& engine, const std::string& appPackage);
  static void JumpOnestore(engine::Engine& engine, const std::string& productID);
  static void JumpGoogleplayWeb(engine::Engine& engine, const std::string& appPackage);
  static void JumpOnestoreWeb(engine::Engine& engine, const std::string& productID);

  // The general opener: views marketUri + appPackage, in the app marketPackage when given.
  static void JumpMarket(engine::Engine& engine, const std::string& marketPackage,
                         const std::string& marketUri, const std::string& appPackage);

  static bool IsValidPackage(std::string_view appPackage);

 private:
  struct Target {
    std::string marketPackage;
    std::string marketUri;
  };
  static Target GoogleplayTarget();
  static Target GoogleplayWebTarget();
  static Target OnestoreWebTarget();
  // Walks the chain from `first`, trying every target at most once.
  static void OpenChain(engine::Engine& engine, Target first, const std::string& appPackage);
};

}  // namespace game
