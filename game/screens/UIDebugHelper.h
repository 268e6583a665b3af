#pragma once
// UIDebugHelper: the debug overlay's line, rewritten every frame: the frame rate, the frame time
// and the memory in use, as "60 FPS (16.7ms) 123.4/456.7MB" (allocated / reserved).

#include <string>

#include "engine/core/LogOnce.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class Text;
}

namespace game {

class UIDebugHelper : public engine::SceneScript {
  ENGINE_COMPONENT(UIDebugHelper)
  ENGINE_FIELDS
 public:
  // The line for a smoothed frame time of `time` seconds and the two memory figures in bytes.
  // Every number is a single-precision float written without trailing zeros; the frame rate is
  // rounded down, the milliseconds and megabytes up to one decimal.
  static std::string FormatLine(float time, long long allocatedBytes, long long reservedBytes);

  // Scene field: where the line is written.
  engine::Ref<engine::Text> m_text;
  // The real time between frames, averaged exponentially, in seconds. It starts at 0, so the
  // first lines overstate the frame rate until it settles.
  float time = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("m_text", m_text);
  }

 protected:
  void Tick() override;

 private:
  engine::LogOnce missingTextLog;
};

}  // namespace game
