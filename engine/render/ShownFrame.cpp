#include "engine/render/ShownFrame.h"

#include <algorithm>
#include <variant>

#include "engine/render/QuadGeometry.h"

namespace engine {
namespace {

std::uint64_t TextureVersion(const DrawItem& item) {
  const auto* quad = std::get_if<DrawQuad>(&item.shape);
  return quad && quad->texture ? quad->texture->Version() : 0;
}

// The smallest rectangle holding both; an empty one adds nothing.
Rect Union(const Rect& a, const Rect& b) {
  if (a.width <= 0.0f || a.height <= 0.0f)
    return b;
  if (b.width <= 0.0f || b.height <= 0.0f)
    return a;
  const float left = std::min(a.x, b.x);
  const float bottom = std::min(a.y, b.y);
  const float right = std::max(a.x + a.width, b.x + b.width);
  const float top = std::max(a.y + a.height, b.y + b.height);
  return {left, bottom, right - left, top - bottom};
}

// Where a quad item's pixels can land: its turned rectangle, cut by its clip and the screen.
Rect Reach(const DrawItem& item, const DrawQuad& quad, Vec2 size) {
  Rect r = BoundsOf(ShapeOf(quad));
  const Rect limit = item.clip ? *item.clip : Rect{0.0f, 0.0f, size.x, size.y};
  const float left = std::max({r.x, limit.x, 0.0f});
  const float bottom = std::max({r.y, limit.y, 0.0f});
  const float right = std::min({r.x + r.width, limit.x + limit.width, size.x});
  const float top = std::min({r.y + r.height, limit.y + limit.height, size.y});
  if (right <= left || top <= bottom)
    return {0.0f, 0.0f, 0.0f, 0.0f};
  return {left, bottom, right - left, top - bottom};
}

}  // namespace

std::optional<Rect> ShownFrame::ChangedArea(const DrawList& list, Vec2 size) const {
  if (!known_ || size != size_ || list.clearColor != list_.clearColor ||
      list.items.size() != list_.items.size())
    return std::nullopt;
  Rect area{0.0f, 0.0f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& now = list.items[i];
    const DrawItem& before = list_.items[i];
    if (now == before && TextureVersion(now) == versions_[i])
      continue;
    const auto* quadNow = std::get_if<DrawQuad>(&now.shape);
    const auto* quadBefore = std::get_if<DrawQuad>(&before.shape);
    if (!quadNow || !quadBefore)
      return std::nullopt;
    area = Union(Union(area, Reach(before, *quadBefore, size)), Reach(now, *quadNow, size));
  }
  return area;
}

bool ShownFrame::Matches(const DrawList& list, Vec2 size) const {
  if (!known_ || size != size_ || list.clearColor != list_.clearColor ||
      list.items.size() != list_.items.size())
    return false;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (!(list.items[i] == list_.items[i]) || TextureVersion(list.items[i]) != versions_[i])
      return false;
  }
  return true;
}

void ShownFrame::Remember(const DrawList& list, Vec2 size) {
  list_ = list;
  versions_.resize(list.items.size());
  std::transform(list.items.begin(), list.items.end(), versions_.begin(), TextureVersion);
  size_ = size;
  known_ = true;
}

void ShownFrame::Forget() {
  known_ = false;
  // Nothing is compared against it any more: its textures need not stay.
  list_.Clear();
  versions_.clear();
}

}  // namespace engine
