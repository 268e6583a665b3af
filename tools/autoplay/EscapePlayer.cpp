#include "EscapePlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"

namespace autoplay {
namespace {

// The runner's feet and an obstacle part meet when their centres are closer than this along x.
constexpr float MEET_DISTANCE = 0.85f;
// A jump clears a part from this long after take-off (its feet above the part) until it lands.
constexpr float CLEAR_AFTER = 0.0734f;
// Take off so the part arrives this much after the feet are clear: late jumps land sooner.
constexpr float JUMP_MARGIN = 0.06f;
// A lane change needs the swipe's two frames and a little more.
constexpr float SWIPE_LEAD = 0.12f;
constexpr float STREET_SPEED = 5.0f;
// Where the finger works: clear of the buttons in the corners.
constexpr engine::Vec2 FINGER{900.0f, 330.0f};

using Lanes = std::array<bool, 3>;

// The lanes an obstacle's shown parts block: each part's name holds "obstacle" and its lane.
Lanes Blocked(const StateView& s, const ObjectState& obstacle) {
  Lanes blocked{};
  for (const ObjectState* part : s.ChildrenOf(obstacle)) {
    const std::size_t at = part->name.find("obstacle");
    if (at == std::string::npos || at + 8 >= part->name.size())
      continue;
    const int l = part->name[at + 8] - '0';
    if (l >= 0 && l < 3)
      blocked[static_cast<std::size_t>(l)] = true;
  }
  return blocked;
}

}  // namespace

Touch EscapePlayer::Decide(const Frame& frame) {
  const StateView& s = frame.state;
  const ObjectState* runner = s.FirstWithScript("Player");
  const ObjectState* level = s.FirstWithScript("Level1");
  if (!runner || !level || runner->Text("Player.state") != "run")
    return {};
  const float speed = STREET_SPEED * static_cast<float>(level->Number("Level1.speedRate", 1.0));
  const int lane = static_cast<int>(runner->Number("Player.lane", 1.0));
  const float x = runner->position.x;

  // The two nearest obstacles not yet passed, and the lanes their shown parts block.
  std::vector<const ObjectState*> ahead;
  for (const ObjectState* o : s.WithScript("RunObstacle")) {
    if (o->position.x + MEET_DISTANCE >= x)
      ahead.push_back(o);
  }
  std::sort(ahead.begin(), ahead.end(), [](const ObjectState* a, const ObjectState* b) {
    return a->position.x < b->position.x;
  });
  if (ahead.empty())
    return {};
  const Lanes next = Blocked(s, *ahead[0]);
  const Lanes after = ahead.size() > 1 ? Blocked(s, *ahead[1]) : Lanes{};
  const float distance = ahead[0]->position.x - x;
  const float frameTime = static_cast<float>(frame.dt);
  const float jumpAt = MEET_DISTANCE + speed * (CLEAR_AFTER + JUMP_MARGIN + frameTime);

  // Where to be when the next obstacle comes: a free lane of it, one also free for the obstacle
  // after it if there is one (after a jump there may be no time to change lanes). When it blocks
  // every lane it is jumped, from the lane the one after it leaves free.
  const bool allBlocked = next[0] && next[1] && next[2];
  int target = lane;
  int bestCost = 1000;
  for (int l = 0; l < 3; ++l) {
    const std::size_t i = static_cast<std::size_t>(l);
    if (next[i] && !allBlocked)
      continue;
    const int cost = std::abs(l - lane) + (after[i] ? 10 : 0);
    if (cost < bestCost) {
      bestCost = cost;
      target = l;
    }
  }
  if (next[static_cast<std::size_t>(lane)] && !allBlocked && bestCost >= 10) {
    // Only lanes blocked by the next one too: the nearest free lane for this one.
    for (int l : {lane - 1, lane + 1, lane - 2, lane + 2}) {
      if (l >= 0 && l < 3 && !next[static_cast<std::size_t>(l)]) {
        target = l;
        break;
      }
    }
  }
  // The runner passes through blocked lanes on the way, harmless while the obstacle is ahead.
  const float swipes = static_cast<float>(std::abs(target - lane));
  const float room = allBlocked ? distance - jumpAt : distance - MEET_DISTANCE;
  if (target != lane && room > speed * SWIPE_LEAD * swipes) {
    Swipe(FINGER, {0.0f, target > lane ? 60.0f : -60.0f});
    return Next(frame);
  }
  if (!next[static_cast<std::size_t>(lane)])
    return {};
  // Blocked here (every lane, or no time to change): the tap's release, a frame after its press,
  // jumps.
  if (distance <= jumpAt) {
    Tap(FINGER);
    return Next(frame);
  }
  return {};
}

}  // namespace autoplay
