#pragma once
// MoreGamesData: the cross-promotion catalogue, a JSON object read by member name.

#include <optional>
#include <string_view>
#include <vector>

#include "game/promo/GameItem.h"

namespace game {

struct MoreGamesData {
  // The most games one catalogue may list; a longer list is cut, so a hostile catalogue cannot
  // start thousands of downloads.
  static constexpr std::size_t MAX_GAMES = 100;

  // Version stamp of the media: when it differs from the stored one the caches are rebuilt.
  int updated = 0;
  // None when the catalogue has no list at all (then it is not usable).
  std::optional<std::vector<GameItem>> moreGamesList;

  template <class V>
  void Fields(V& v) {
    v("updated", updated);
    v("moreGamesList", moreGamesList);
  }

  // The catalogue in `text`, or none (logged) when the text is not a catalogue with a list.
  // Entries without an id or an icon address are dropped, each with a log line.
  [[nodiscard]] static std::optional<MoreGamesData> Parse(std::string_view text);
};

}  // namespace game
