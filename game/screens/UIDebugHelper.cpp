#include "game/screens/UIDebugHelper.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/MemoryCounters.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Each frame moves the average this fraction of the way to the new frame time.
constexpr float SMOOTHING = 0.1f;

// The shortest decimal that reads back as `value`, never in exponent form ("60", "16.7").
std::string Decimal(float value) {
  std::array<char, 64> buffer{};
#ifdef __cpp_lib_to_chars
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  if (error != std::errc())
    return "?";
  return std::string(buffer.data(), end);
#else
  // The web build's libc++ has no floating-point to_chars: the fewest decimals that read back.
  for (int decimals = 0; decimals <= 9; ++decimals) {
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    if (length < 0 || length >= static_cast<int>(buffer.size()))
      return "?";
    if (std::strtof(buffer.data(), nullptr) == value)
      return std::string(buffer.data(), static_cast<std::size_t>(length));
  }
  return std::string(buffer.data());
#endif
}

// Bytes as megabytes rounded up to one decimal.
float Megabytes(long long bytes) {
  return std::ceil(static_cast<float>(bytes) / 1024.0f / 1024.0f * 10.0f) / 10.0f;
}

}  // namespace

std::string UIDebugHelper::FormatLine(float time, long long allocatedBytes,
                                      long long reservedBytes) {
  const float fps = std::floor(1.0f / time);
  const float milliseconds = std::ceil(time * 1000.0f * 10.0f) / 10.0f;
  return Decimal(fps) + " FPS (" + Decimal(milliseconds) + "ms) " +
         Decimal(Megabytes(allocatedBytes)) + "/" + Decimal(Megabytes(reservedBytes)) + "MB";
}

void UIDebugHelper::Tick() {
  time += (GetTime().UnscaledDeltaTime() - time) * SMOOTHING;
  engine::Text* text = m_text.Get();
  if (!text) {
    missingTextLog.Warning("UIDebugHelper on '" + Object().Name() +
                           "' has no text element; the overlay shows nothing");
    return;
  }
  text->text = FormatLine(time, engine::MemoryCounters::HeapInUseBytes(),
                          engine::MemoryCounters::ResidentBytes());
}

ENGINE_FIELDS_OF(UIDebugHelper)

}  // namespace game
