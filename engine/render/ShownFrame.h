#pragma once
// ShownFrame: what a backend last put on screen, so that a frame whose list would draw the very
// same picture is neither drawn nor presented again. A window at rest (the title with nothing
// moving) then costs the building of its list and a comparison instead of a full redraw. The
// same list means the same items in the same order, the same textures at the same versions (a
// texture changed in place has a new version), the same clear colour and the same drawable size.
//
// It holds a copy of the list, with its textures, until the next frame that differs; the
// renderer's own last list holds them as long.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/DrawList.h"

namespace engine {

class ShownFrame {
 public:
  // True when `list` drawn at `size` gives the picture remembered last.
  bool Matches(const DrawList& list, Vec2 size) const;
  // Where `list` drawn at `size` can differ from the picture remembered (screen pixels, y up, an
  // empty rectangle when nowhere): the items that differ where they were and where they are, as
  // far as they reach on screen. None when that is not known: nothing remembered, another size,
  // clear colour or count of items, or a text changed (its glyphs may run past its rectangle).
  std::optional<Rect> ChangedArea(const DrawList& list, Vec2 size) const;
  // `list`, drawn at `size`, is what the screen shows now.
  void Remember(const DrawList& list, Vec2 size);
  // What the screen shows is no longer known (the window was exposed or shown again, what was
  // uploaded was lost): the next frame draws whatever it is.
  void Forget();

 private:
  bool known_ = false;
  DrawList list_;
  // The version of each item's texture, in item order (0 for items without one).
  std::vector<std::uint64_t> versions_;
  Vec2 size_;
};

}  // namespace engine
