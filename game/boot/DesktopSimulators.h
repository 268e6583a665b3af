#pragma once
// DesktopSimulators: the phone SDKs as a player on the desktop sees them, added in one place for
// the program and the headless player. They are handed what they say about the product: its names
// and package identifier, the leaderboard's games, and the house ads, which are the studio's other
// games as the demo catalogue of the assets lists them, so that list exists only there.

#include <string>
#include <vector>

#include "engine/sdk/desktop/DesktopAdvertising.h"
#include "engine/sdk/desktop/ProductIdentity.h"

namespace engine {
class Engine;
class Resources;
}  // namespace engine

namespace game {

// The demo catalogue file the house ads are read from, under the assets.
inline constexpr const char* HOUSE_AD_CATALOGUE = "catalogue/app/jsons/android.json";

// This game's identity with the package identifier it runs under.
engine::ProductIdentity DesktopIdentity(const std::string& packageId);

// The games of the demo catalogue other than `ownPackageId`, in its order, with their icons under
// the assets and the texts the catalogue gives for house ads (the catalogue's name where it gives
// none). Empty, after one log line, when the catalogue is missing or unreadable.
std::vector<engine::DesktopAdvertising::HouseAdGame> HouseAdsFromCatalogue(
    const engine::Resources* assets, const std::string& ownPackageId);

// Adds the desktop advertising, consent, analytics, update, review, iOS and game-services
// simulators, speaking for the package of the engine's device profile. The engine must already
// hold the game's services (ProvideEngineServices).
void AddDesktopSimulators(engine::Engine& engine);

}  // namespace game
