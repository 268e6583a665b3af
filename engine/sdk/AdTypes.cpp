/*
 * Maps each ad format to a fixed string; a value outside the four enumerators falls through to
 * "unknown".
 */
#include "engine/sdk/AdTypes.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen:
      return "appOpen";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
  }
  return "unknown";
}

}  // namespace engine
