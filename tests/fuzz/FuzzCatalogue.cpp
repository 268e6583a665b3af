// Fuzz target of the cross-promotion catalogue, the text a catalogue server sends: it is parsed as
// the client parses a download, and each address in it goes through the checks that turn it into a
// cache file name (and, for a video, a settings key).

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/promo/MoreGamesData.h"
#include "game/promo/MoreGamesSever.h"

namespace {

void Check(bool condition) {
  if (!condition)
    std::abort();
}

// A name accepted for a cache file must stay inside its folder and be one the file system takes.
void CheckFileName(std::string_view address) {
  const auto name = game::MoreGamesSever::SafeFileName(address);
  if (!name)
    return;
  Check(!name->empty() && name->size() <= 255);
  Check(*name != "." && *name != "..");
  Check(name->find('/') == std::string::npos);
  Check(name->find('\\') == std::string::npos);
  Check(name->find('\0') == std::string::npos);
}

// A video's file name is also its settings key: it must be a cache name ending in a video
// extension, so that it can never be one of the game's own keys.
void CheckVideoName(std::string_view address) {
  const auto name = game::MoreGamesSever::VideoFileName(address);
  if (!name)
    return;
  CheckFileName(*name);
  std::string lower = *name;
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool video = false;
  for (const char* extension : game::MoreGamesSever::VIDEO_EXTENSIONS)
    video = video || lower.ends_with(extension);
  Check(video);
}

void CheckCatalogue(std::string_view text) {
  const auto catalogue = game::MoreGamesData::Parse(text);
  if (!catalogue)
    return;
  Check(catalogue->moreGamesList.has_value());
  Check(catalogue->moreGamesList->size() <= game::MoreGamesData::MAX_GAMES);
  for (const game::GameItem& item : *catalogue->moreGamesList) {
    Check(!item.id.empty() && !item.imgURL.empty());
    CheckFileName(item.imgURL);
    if (item.videoURL)
      CheckVideoName(*item.videoURL);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckCatalogue(text);
  return 0;
}
