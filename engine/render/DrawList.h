#pragma once
// DrawList: what one frame draws, in order, in screen pixels with y up. The renderer fills it from
// the world's sprites (sorted) and then from each interface canvas; a backend turns it into
// pixels. Keeping this the only thing a backend sees lets the null backend and the window draw
// the same frame.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Texture.h"

namespace engine {

// A textured (or, without a texture, solid) rectangle.
struct DrawQuad {
  std::shared_ptr<Texture> texture;  // null: a solid rectangle of `color`
  Rect source;                       // texture pixels, x from the left, y from the bottom
  Vec2 position;                     // where the pivot lands, screen pixels, y up
  Vec2 size;                         // drawn size in screen pixels, before flipping
  Vec2 pivot{0.5f, 0.5f};            // fraction of the rectangle the position names
  float rotationDegrees = 0.0f;      // counter-clockwise about the pivot
  bool flipX = false;
  bool flipY = false;
  Color color = Color::White();  // multiplies the texture
  // The same texture object, not the same pixels: a texture's version tells those apart.
  bool operator==(const DrawQuad&) const = default;
};

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// UTF-8 text laid out inside a rectangle.
struct DrawText {
  std::string text;
  Rect rect;               // screen pixels, y up
  float fontSize = 32.0f;  // pixel height on screen
  Color color = Color::Black();
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;
  bool operator==(const DrawText&) const = default;
};

struct DrawItem {
  std::variant<DrawQuad, DrawText> shape;
  std::optional<Rect> clip;  // screen pixels, y up: nothing outside is drawn
  bool operator==(const DrawItem&) const = default;
};

struct DrawList {
  Color clearColor = Color::Hex(0xBFE6FF);
  std::vector<DrawItem> items;
  void Clear() { items.clear(); }
};

// Anything that adds items to the frame after the world's sprites (the interface canvases).
class DrawSource {
 public:
  virtual ~DrawSource() = default;
  // Lower layers draw first.
  virtual int DrawLayer() const { return 0; }
  virtual void AppendDrawItems(DrawList& list) = 0;
};

}  // namespace engine
