/*
 * Asks fontconfig for a scalable sans-serif font that covers both a Chinese probe character and a
 * Latin letter, then checks that the match really has the probe. The first CjkFace call runs the
 * search under a once-flag, and later calls return the stored answer, even an empty one.
 */
#include "engine/render/sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

// 最, the first character of the game's "best score" label.
constexpr FcChar32 PROBE_CHARACTER = 0x6700;

std::optional<FontFace> Locate() {
  if (!FcInit()) {
    Log::Error("Fonts: fontconfig failed to start; text will not be drawn.");
    return std::nullopt;
  }
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* charset = FcCharSetCreate();
  FcCharSetAddChar(charset, PROBE_CHARACTER);
  FcCharSetAddChar(charset, 'A');
  FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must run before the match: the first applies the configured font rules, the
  // second fills in properties the pattern still lacks.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);

  std::optional<FontFace> face;
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    FcCharSet* found = nullptr;
    const bool hasFile = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
      index = 0;
    // The best match is not always a CJK font: check before trusting it.
    const bool hasCjk = FcPatternGetCharSet(match, FC_CHARSET, 0, &found) == FcResultMatch &&
                        FcCharSetHasChar(found, PROBE_CHARACTER);
    // A match without a file leaves `face` empty, which ends in the error below.
    if (hasFile && hasCjk) {
      face = FontFace{reinterpret_cast<const char*>(file), index};
    } else if (hasFile) {
      Log::Warning(std::string("Fonts: no installed font shows Chinese; using ") +
                   reinterpret_cast<const char*>(file) + " (Chinese text will show as boxes).");
      face = FontFace{reinterpret_cast<const char*>(file), index};
    }
    // `file` points into `match`, so the match may go only now that FontFace holds its own copy of
    // the path.
    FcPatternDestroy(match);
  }
  FcCharSetDestroy(charset);
  FcPatternDestroy(pattern);
  if (!face)
    Log::Error("Fonts: fontconfig found no usable font; text will not be drawn.");
  return face;
}

}  // namespace

std::optional<FontFace> FontLocator::CjkFace() {
  // call_once makes simultaneous first callers wait for one search.
  static std::once_flag once;
  static std::optional<FontFace> face;
  std::call_once(once, [] { face = Locate(); });
  return face;
}

}  // namespace engine
