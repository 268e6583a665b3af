/*
 * Reads the catalogue, then filters and shortens it, so that callers get either nothing or a list
 * whose entries all have an id and an icon. The list may still be empty.
 */
#include "game/promo/MoreGamesData.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Json.h"

namespace game {

std::optional<MoreGamesData> MoreGamesData::Parse(std::string_view text) {
  MoreGamesData data;
  std::string error;
  if (!engine::Json::Read(text, data, &error)) {
    engine::Log::Warning("MoreGamesSever: the catalogue is not readable JSON: " + error);
    return std::nullopt;
  }
  if (!data.moreGamesList) {
    engine::Log::Warning("MoreGamesSever: the catalogue has no moreGamesList");
    return std::nullopt;
  }
  auto& list = *data.moreGamesList;
  // Moves the kept entries to the front in their order; the tail is counted for the log before it
  // is erased.
  const auto unusable = std::remove_if(list.begin(), list.end(), [](const GameItem& item) {
    return item.id.empty() || item.imgURL.empty();
  });
  if (unusable != list.end()) {
    engine::Log::Warning("MoreGamesSever: dropped " +
                         std::to_string(std::distance(unusable, list.end())) +
                         " catalogue entries without an id or an icon");
    list.erase(unusable, list.end());
  }
  // Cutting after the filter keeps unusable entries from taking up places: of 130 entries with 10
  // unusable, 120 remain and the first 100 are used.
  if (list.size() > MAX_GAMES) {
    engine::Log::Warning("MoreGamesSever: the catalogue lists " + std::to_string(list.size()) +
                         " games; only the first " + std::to_string(MAX_GAMES) + " are used");
    list.resize(MAX_GAMES);
  }
  return data;
}

}  // namespace game
