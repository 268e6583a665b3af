// Fuzz target of the atlas description, the JSON that says where each frame of a sprite sheet
// lies: the first two bytes give the sheet's size, the rest is the description, parsed and
// checked against the sheet as a clip's atlas is, and every frame it keeps is cut from the sheet.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/anim/AnimDataManager.h"

namespace {

void Check(bool condition) {
  if (!condition)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  if (size < 2)
    return 0;
  // Small sheets keep each input quick; the checks do not depend on the size.
  const int width = 1 + data[0] % 64;
  const int height = 1 + data[1] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  using Manager = game::AnimDataManager;
  Manager::Description description;
  if (!Manager::ParseDescription(text, width, height, description))
    return 0;

  // Every frame kept lies wholly inside the sheet; the others stay in their place with no area.
  Check(description.frames.size() <= Manager::kMaxFrames);
  int outside = 0;
  const auto sheet = engine::Texture::Create(width, height);
  for (const Manager::Frame& record : description.frames) {
    const Manager::FrameSize& r = record.frame;
    if (r.w == 0 && r.h == 0) {
      ++outside;
      continue;
    }
    Check(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0);
    Check(r.w <= width - r.x && r.h <= height - r.y);
    const auto frame = engine::Texture::Cut(*sheet, r.x, height - r.y - r.h, r.w, r.h);
    Check(frame && frame->Width() == r.w && frame->Height() == r.h);
    Manager::Pivot(r, record.spriteSourceSize, {0.0f, 0.0f});
  }
  Check(outside == description.framesOutside);
  return 0;
}
