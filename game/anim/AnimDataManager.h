#pragma once
// AnimDataManager: cuts an atlas image into one sprite per frame, as its JSON atlas describes. Each
// frame gets a texture of its own and a pivot computed from where the frame sat in its untrimmed
// source picture.

#include <memory>
#include <string>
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

  // The frames of the atlas, in the JSON's order. A missing atlas, a missing or broken JSON text
  // gives an empty list and a log line naming the atlas; an empty text gives an empty list.
  static SpriteList ConvertSprites(const engine::Resources& resources,
                                   const std::shared_ptr<engine::Texture>& atlas,
                                   const std::string& jsonPath);
  static SpriteList ConvertSprites(const engine::Resources& resources,
                                   const std::shared_ptr<engine::Texture>& atlas,
                                   const std::string& jsonPath, engine::Vec2 pivotOffset);

  // The pivot of a frame, as fractions of the frame.
  static engine::Vec2 Pivot(const FrameSize& imgSize, const FrameSize& spriteSize,
                            engine::Vec2 pivotOffset);

 private:
  static std::shared_ptr<engine::Sprite> CreateSprite(const engine::Texture& atlas,
                                                      const FrameSize& imgSize,
                                                      const FrameSize& spriteSize,
                                                      engine::Vec2 pivotOffset);
};

}  // namespace game
