#pragma once
// GameSettings: configuration of the game controller: the leaderboard of each mini-game, as issued
// by the game-services platform (example values of ours), and what the platform layer is told of
// the product, which it does not know by itself.

namespace game {

class GameSettings {
 public:
  // The package identifier the game is published under (the default of --package-id).
  static constexpr const char* PACKAGE_ID = "com.example.bossdash";
  // The name of the player's data folder under the user's data home.
  static constexpr const char* DATA_FOLDER = "bossdash";
  // How the game names itself to servers: its name and version.
  static constexpr const char* USER_AGENT = "BossDash/" BOSSDASH_VERSION;

  static constexpr const char* SPYON_ID = "CgkIbossdash0spy00";
  static constexpr const char* ESCAPE_ID = "CgkIbossdash1esc00";
  static constexpr const char* BALL_ID = "CgkIbossdash2bal00";
  static constexpr const char* MUSCLE_ID = "CgkIbossdash3mus00";

  // The leaderboard of game `index` (0..3); empty outside that range.
  static const char* LeaderboardFor(int index);
};

}  // namespace game
