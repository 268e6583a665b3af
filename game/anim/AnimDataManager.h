#pragma once
// AnimDataManager: cuts an atlas image into one sprite per frame, as its JSON atlas describes. Each
// frame gets a texture of its own (frames with the same rectangle share one), copied once from
// the sheet, and a pivot computed from where the frame sat in its untrimmed source picture. Each
// description is read and parsed once per run; every frame is checked to lie inside its sheet.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"

namespace engine {
class Resources;
class Sprite;
class Texture;
}  // namespace engine

namespace game {

class AnimDataManager {
 public:
  // A rectangle of the atlas JSON: x to the right from the left edge, y down from the top edge.
  struct FrameSize {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    template <class V>
    void Fields(V& v) {
      v("x", x);
      v("y", y);
      v("w", w);
      v("h", h);
    }
  };
  struct Frame {
    FrameSize frame;
    bool rotated = false;
    bool trimmed = false;
    FrameSize spriteSourceSize;
    FrameSize sourceSize;
    template <class V>
    void Fields(V& v) {
      v("frame", frame);
      v("rotated", rotated);
      v("trimmed", trimmed);
      v("spriteSourceSize", spriteSourceSize);
      v("sourceSize", sourceSize);
    }
  };
  struct FramesData {
    std::vector<Frame> frames;
    template <class V>
    void Fields(V& v) {
      v("frames", frames);
    }
  };

  using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

  // A description checked against its sheet. A frame that does not lie wholly inside the sheet,
  // or has no area, keeps its place in `frames` (clips index frames by number) with no area, and
  // is counted in `framesOutside`; `firstOutside` is the first such frame as the text gave it.
  struct Description {
    std::vector<Frame> frames;
    int framesOutside = 0;
    int firstOutsideIndex = -1;
    FrameSize firstOutside;
  };
  // More frames than this in one description is not an atlas of ours: it is refused whole.
  static constexpr std::size_t kMaxFrames = 4096;

  // Parses the JSON text of a description and checks it against a sheet of sheetWidth x
  // sheetHeight pixels, with arithmetic that cannot overflow whatever the numbers. False, with
  // the reason in `error`, for text that is not a description (only the JSON reader's own line is
  // logged then). Depends on nothing but its arguments, so it can be fed any bytes.
  [[nodiscard]] static bool ParseDescription(std::string_view text, int sheetWidth, int sheetHeight,
                                             Description& out, std::string* error = nullptr);

  // The frames of the atlas, in the JSON's order. A missing atlas, a missing or broken JSON text
  // gives an empty list and a log line naming the atlas; an empty text gives an empty list.
  static SpriteList ConvertSprites(const engine::Resources& resources,
                                   const std::shared_ptr<engine::Texture>& atlas,
                                   const std::string& jsonPath);
  // What becomes of each frame's pixels once it is cut.
  enum class FramePixels {
    Keep,
    // Let go at once where the atlas can be had again (nothing will read them: a run that draws
    // nothing), keeping the mask for presses; only one frame's pixels are held beside the sheet.
    Release,
    // Kept compressed in memory until a backend first draws it (see ImageCodec::KeepCompressed):
    // most frames of a sheet are off screen for long, many never shown in a given level.
    Compress,
  };
  static SpriteList ConvertSprites(const engine::Resources& resources,
                                   const std::shared_ptr<engine::Texture>& atlas,
                                   const std::string& jsonPath, engine::Vec2 pivotOffset,
                                   FramePixels framePixels = FramePixels::Keep);

  // The pivot of a frame, as fractions of the frame.
  static engine::Vec2 Pivot(const FrameSize& imgSize, const FrameSize& spriteSize,
                            engine::Vec2 pivotOffset);

 private:
  // The parsed frames of a description file, read once per run and kept while it is unchanged.
  static std::shared_ptr<const std::vector<Frame>> ParsedFrames(const engine::Resources& resources,
                                                                const std::string& jsonPath,
                                                                std::string& error);
};

}  // namespace game
