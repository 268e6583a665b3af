#pragma once
// GameItem: one advertised game of the cross-promotion catalogue, as the server lists it.

#include <optional>
#include <string>

namespace game {

struct GameItem {
  // The game's identifier in the store it is advertised for (a package or product id).
  std::string id;
  // Not taken from the server: replaced on arrival by the icon's file name without extension.
  std::string name;
  // The icon: a path relative to the server's base URL, or an absolute address with "http" in it.
  std::string imgURL;
  // The video's path, always relative to the server's base URL; none: the game has no video.
  std::optional<std::string> videoURL;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("imgURL", imgURL);
    v("videoURL", videoURL);
  }
};

}  // namespace game
