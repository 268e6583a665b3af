#pragma once
// ProductIdentity: what the desktop simulators say about the program they stand in for, the way a
// phone's own screens name the app: its name in both languages, its package identifier and the
// version of this build ("major.minor.patch"). The program hands it in; the engine knows no
// product of its own.

#include <string>

#include "engine/sdk/desktop/DesktopOverlay.h"

namespace engine {

struct ProductIdentity {
  OverlayText name;
  std::string packageId;
  std::string version;
};

}  // namespace engine
