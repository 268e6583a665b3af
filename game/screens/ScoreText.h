#pragma once
// ScoreText: how the screens write a score: the whole number in decimal followed directly by the
// game's unit ("12m", "7").

#include <string>

namespace game {

// Whether `score` is a number an int can hold once truncated.
bool IsShowableScore(float score);
// `score` truncated towards zero (7.9 gives 7, never 8); a value that is not a number reads as 0
// and one beyond an int's range as the nearest int.
int TruncatedScore(float score);

std::string ScoreText(int score, const std::string& unit);

}  // namespace game
