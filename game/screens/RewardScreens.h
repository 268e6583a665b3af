#pragma once
// RewardScreens: the reward screens and offers as scene content: the level-end screen of either
// type with its multiplier bar, the level-completed screen, the end animation, the coin and time
// offers, the coin animation they play and the not-ready indicator over their buttons. Each is
// built inactive under the given canvas; the scene's own controls open them.

#include <string>

#include "engine/core/Vec.h"
#include "game/screens/UILevelEnd.h"

namespace engine {
class SceneObject;
}

namespace game {

class SceneAssets;
class UICoinFlyAnim;
class UIEndAnim;
class UILevelCompleted;
class UIRewardCoin;
class UIRewardTime;

// How many coins the coin animation of a reward plays.
inline constexpr int REWARD_COINS = 8;

// The coins of a reward, hidden, in a cluster around `around` (canvas units from the centre).
UICoinFlyAnim& BuildCoinFly(engine::SceneObject& parent, SceneAssets& assets, engine::Vec2 around);

// The indicator that covers `button` (a reward button) while no rewarded ad is ready; presses go
// through it, so the button still asks for (and so loads) an ad.
engine::SceneObject& BuildAdLoading(engine::SceneObject& button, SceneAssets& assets);

// The coin offer ("CoinOfferPanel"): its coins fly to `coinCounter`.
UIRewardCoin& BuildCoinOffer(engine::SceneObject& canvas, SceneAssets& assets,
                             engine::SceneObject& coinCounter);
// The time offer ("TimeOfferPanel").
UIRewardTime& BuildTimeOffer(engine::SceneObject& canvas, SceneAssets& assets);
// A level-end screen ("LevelEndPanel") of `type`, with a coin counter of its own.
UILevelEnd& BuildLevelEnd(engine::SceneObject& canvas, SceneAssets& assets, UILevelEnd::Types type);
// The level-completed screen ("LevelCompletedPanel").
UILevelCompleted& BuildLevelCompleted(engine::SceneObject& canvas, SceneAssets& assets);
// The end animation ("EndAnimPanel").
UIEndAnim& BuildEndAnim(engine::SceneObject& canvas, SceneAssets& assets);

}  // namespace game
