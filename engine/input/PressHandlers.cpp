/*
 * Fetches the press router whenever a press handler component is created.
 */
#include "engine/input/PressHandlers.h"

#include "engine/core/Engine.h"
#include "engine/input/PressRouter.h"

namespace engine {

void PressHandlers::OnCreate() {
  GetEngine().Get<PressRouter>();
}

}  // namespace engine
