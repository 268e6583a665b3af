/*
 * Looks up the leaderboard a new best score is posted to.
 */
#include "game/shell/GameSettings.h"

namespace game {

const char* GameSettings::LeaderboardFor(int index) {
  switch (index) {
    case 0:
      return SPYON_ID;
    case 1:
      return ESCAPE_ID;
    case 2:
      return BALL_ID;
    case 3:
      return MUSCLE_ID;
    default:
      // Not null, because Game::RecordBest turns the result into a std::string.
      return "";
  }
}

}  // namespace game
