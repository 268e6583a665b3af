#pragma once
// FontLocator: finds the font that can show Chinese as well as Latin text: on the desktop the
// installed one, through fontconfig (never a fixed path); in a page the one its assets carry
// (web/FontLocator.cpp). The answer is looked up once per process and then reused.

#include <optional>
#include <string>

namespace engine {

struct FontFace {
  std::string file;  // the font file
  int index = 0;     // the face within a collection (.ttc)
};

class FontLocator {
 public:
  // A sans-serif face holding CJK characters, or nullopt (logged once) when there is none.
  static std::optional<FontFace> CjkFace();
};

}  // namespace engine
