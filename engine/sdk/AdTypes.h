#pragma once
// AdTypes: the small values that pass between the game and the advertising SDK: formats, load
// errors, requests, rewards, banner sizes and positions, and the start-up status per adapter.

#include <map>
#include <string>

namespace engine {

enum class AdFormat { AppOpen, Interstitial, Rewarded, Banner };

// "appOpen", "interstitial", "rewarded", "banner".
const char* AdFormatName(AdFormat format);

// Why a load failed. NO_FILL is the network having no ad to give.
struct AdError {
  static constexpr int INTERNAL = 0;
  static constexpr int NETWORK = 2;
  static constexpr int NO_FILL = 3;
  int code = INTERNAL;
  std::string message;
};

// A new default ad request; targeting is not used by this game.
struct AdRequest {};

// What a rewarded ad pays; the game ignores the record and pays its own reward.
struct Reward {
  std::string type = "coins";
  int amount = 1;
};

// A banner size in density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

// One mediation adapter's readiness after the SDK start.
enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
  AdapterState initializationState = AdapterState::NotReady;
  std::string description;
};

// The SDK start's answer: every adapter by class name.
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;
};

}  // namespace engine
