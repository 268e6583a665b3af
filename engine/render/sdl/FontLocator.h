#pragma once
// FontLocator: finds the installed font that can show Chinese as well as Latin text, through
// fontconfig (never a fixed path). The answer is looked up once per process and then reused.

#include <optional>
#include <string>

namespace engine {

struct FontFace {
  std::string file;  // the font file fontconfig chose
  int index = 0;     // the face within a collection (.ttc)
};

class FontLocator {
 public:
  // A sans-serif face holding CJK characters, or nullopt (logged once) when none is installed.
  static std::optional<FontFace> CjkFace();
};

}  // namespace engine
