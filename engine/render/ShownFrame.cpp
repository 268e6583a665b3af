#include "engine/render/ShownFrame.h"

#include <algorithm>
#include <variant>

namespace engine {
namespace {

std::uint64_t TextureVersion(const DrawItem& item) {
  const auto* quad = std::get_if<DrawQuad>(&item.shape);
  return quad && quad->texture ? quad->texture->Version() : 0;
}

}  // namespace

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
