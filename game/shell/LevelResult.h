#pragma once
// LevelResult: how a failed level ended, as its failed screen shows it: the best score kept for
// the game, this run's score, and whether this run raised the best.

namespace game {

struct LevelResult {
  // The best score of the game after this run, as stored.
  int best = 0;
  // This run's score cut to a whole number, as the in-level display showed it.
  int run = 0;
  // The run raised the stored best (a run equal to the old best once cut does not).
  bool newBest = false;
};

}  // namespace game
