#pragma once
// GameSettings: configuration of the game controller: the leaderboard of each mini-game, as issued
// by the game-services platform (example values of ours).

namespace game {

class GameSettings {
 public:
  static constexpr const char* SPYON_ID = "CgkIbossdash0spy00";
  static constexpr const char* ESCAPE_ID = "CgkIbossdash1esc00";
  static constexpr const char* BALL_ID = "CgkIbossdash2bal00";
  static constexpr const char* MUSCLE_ID = "CgkIbossdash3mus00";

  // The leaderboard of game `index` (0..3); empty outside that range.
  static const char* LeaderboardFor(int index);
};

}  // namespace game
