#include "engine/render/null/NullRenderBackend.h"

#include "engine/core/Log.h"

namespace engine {

void NullRenderBackend::Submit(const DrawList& list) {
  // Copy-assignment reuses the vector's storage from the previous frame.
  last_ = list;
  ++framesSubmitted_;
}

bool NullRenderBackend::Capture(const DrawList& frame, Texture& out) {
  (void)frame;
  (void)out;
  captureRefusalLog_.Error(
      "Screenshot refused: the null render backend draws no pixels (run with a window).");
  return false;
}

}  // namespace engine
