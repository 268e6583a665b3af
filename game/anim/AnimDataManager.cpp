#include "game/anim/AnimDataManager.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {

AnimDataManager::SpriteList AnimDataManager::ConvertSprites(
    const engine::Resources& resources, const std::shared_ptr<engine::Texture>& atlas,
    const std::string& jsonPath) {
  return ConvertSprites(resources, atlas, jsonPath, {0.0f, 0.0f});
}

AnimDataManager::SpriteList AnimDataManager::ConvertSprites(
    const engine::Resources& resources, const std::shared_ptr<engine::Texture>& atlas,
    const std::string& jsonPath, engine::Vec2 pivotOffset) {
  std::optional<std::string> text = resources.LoadText(jsonPath);
  if (!text) {
    engine::Log::Error("atlas '" + jsonPath + "': its JSON is missing; the clip shows nothing");
    return {};
  }
  if (text->empty())
    return {};
  if (!atlas || atlas->IsDestroyed() || atlas->Width() == 0) {
    engine::Log::Error("atlas '" + jsonPath + "': its image is missing; the clip shows nothing");
    return {};
  }
  FramesData data;
  std::string error;
  if (!engine::Json::Read(*text, data, &error)) {
    engine::Log::Error("atlas '" + jsonPath + "': broken JSON (" + error +
                       "); the clip shows nothing");
    return {};
  }
  SpriteList sprites;
  sprites.reserve(data.frames.size());
  for (const Frame& record : data.frames) {
    sprites.push_back(CreateSprite(*atlas, record.frame, record.spriteSourceSize, pivotOffset));
  }
  return sprites;
}

engine::Vec2 AnimDataManager::Pivot(const FrameSize& imgSize, const FrameSize& spriteSize,
                                    engine::Vec2 pivotOffset) {
  const float imgW = static_cast<float>(imgSize.w);
  const float imgH = static_cast<float>(imgSize.h);
  const float srcX = static_cast<float>(spriteSize.x);
  const float srcY = static_cast<float>(spriteSize.y);
  const float srcW = static_cast<float>(spriteSize.w);
  const float srcH = static_cast<float>(spriteSize.h);
  if (imgSize.w <= 0 || imgSize.h <= 0)
    return {0.5f, 0.5f};
  return {(srcW * 0.5f - srcX + pivotOffset.x) / imgW,
          (srcH * 0.5f - (srcH - srcY - imgH) + pivotOffset.y) / imgH};
}

std::shared_ptr<engine::Sprite> AnimDataManager::CreateSprite(const engine::Texture& atlas,
                                                              const FrameSize& imgSize,
                                                              const FrameSize& spriteSize,
                                                              engine::Vec2 pivotOffset) {
  // A frame of no area keeps its place in the list (clips index frames by number) but draws
  // nothing.
  const int w = std::max(imgSize.w, 0);
  const int h = std::max(imgSize.h, 0);
  auto texture = engine::Texture::Create(w, h);
  const int bottom = atlas.Height() - imgSize.y - imgSize.h;
  if (w > 0 && h > 0 && !texture->CopyPixels(atlas, imgSize.x, bottom, w, h, 0, 0)) {
    engine::Log::Warning("atlas frame at " + std::to_string(imgSize.x) + "," +
                         std::to_string(imgSize.y) + " lies outside its image");
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)},
                                Pivot(imgSize, spriteSize, pivotOffset));
}

}  // namespace game
