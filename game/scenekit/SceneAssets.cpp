#include "game/scenekit/SceneAssets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/Resources.h"
#include "engine/render/AlphaMask.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/anim/AnimDataManager.h"

namespace game {
namespace {

// Two decoders: a level's pictures are ready within its loading frames, and the frame loop keeps
// a core of its own.
constexpr int DECODE_THREADS = 2;

// What a texture holds: its pixels, or once they went, the mask kept of them.
std::size_t BytesOf(const engine::Texture& texture) {
  const auto& mask = texture.ReleasedMask();
  return texture.ByteSize() + (mask ? mask->ByteSize() : 0);
}

std::size_t BytesOf(const SceneAssets::SpriteList& frames) {
  std::size_t bytes = 0;
  const engine::Texture* last = nullptr;
  for (const auto& sprite : frames) {
    // Frames of one rectangle share a texture, listed one after the other.
    const engine::Texture* texture = sprite ? sprite->GetTexture().get() : nullptr;
    if (texture && texture != last)
      bytes += BytesOf(*texture);
    last = texture;
  }
  return bytes;
}

}  // namespace

SceneAssets& SceneAssets::Of(engine::Engine& engine) {
  if (auto* found = engine.Find<SceneAssets>())
    return *found;
  return engine.Provide(std::make_unique<SceneAssets>(engine));
}

SceneAssets::SceneAssets(engine::Engine& engine)
    : engine_(engine), workers_(std::make_unique<engine::WorkerPool>(DECODE_THREADS)) {}

// Members are destroyed in reverse order of declaration, so without this reset the futures and
// kept entries would go before the pool, while tasks that hold `this` might still be running.
SceneAssets::~SceneAssets() {
  // The workers read the resources and the description cache: they stop before anything goes.
  workers_.reset();
}

std::string SceneAssets::SheetKey(const std::string& stem, engine::Vec2 pivotOffset) {
  if (pivotOffset.x == 0.0f && pivotOffset.y == 0.0f)
    return "sheet:" + stem;
  char offset[64];
  std::snprintf(offset, sizeof offset, "@%g,%g", pivotOffset.x, pivotOffset.y);
  return "sheet:" + stem + offset;
}

std::optional<std::filesystem::path> SceneAssets::FileOf(const engine::Resources* resources,
                                                         const std::string& path,
                                                         const char* kind) {
  std::optional<std::filesystem::path> full =
      resources ? resources->FullPath(path) : std::optional<std::filesystem::path>();
  if (!full) {
    engine::Log::Error(std::string(kind) + " '" + path + "' is missing from the assets");
    if (resources)
      resources->NoteMissing(path);
  }
  return full;
}

std::optional<std::filesystem::path> SceneAssets::FastCopyOf(const engine::Resources* resources,
                                                             const std::string& path) {
  constexpr std::string_view png = ".png";
  if (!resources || !path.ends_with(png))
    return std::nullopt;
  return resources->FullPath(path.substr(0, path.size() - png.size()) + ".qoi");
}

bool SceneAssets::PixelsRead() const {
  // A window gives the renderer its backend as it opens; without a renderer yet, nothing draws.
  const auto* renderer = engine_.Find<engine::Renderer>();
  return renderer && renderer->Backend().ReadsPixels();
}

SceneAssets::Decoded SceneAssets::DecodePicture(const engine::Resources* resources,
                                                const std::string& path, bool keepPixels) {
  std::optional<std::filesystem::path> full = FastCopyOf(resources, path);
  if (!full)
    full = FileOf(resources, path, "picture");
  if (!full)
    return {};
  std::shared_ptr<engine::Texture> texture = engine::ImageCodec::DecodeFile(*full);
  if (texture) {
    texture->name = path;
    if (!keepPixels)
      texture->ReleasePixels();
  }
  return {texture, nullptr};
}

SceneAssets::Decoded SceneAssets::CutSheet(const engine::Resources* resources,
                                           const std::string& stem, engine::Vec2 pivotOffset,
                                           bool keepPixels) {
  if (!resources) {
    engine::Log::Error("no resources to read the sheet '" + stem + "' from");
    return {nullptr, std::make_shared<const SpriteList>()};
  }
  // The decoded sheet lives only until its frames are cut.
  const Decoded sheet = DecodePicture(resources, stem + ".png", true);
  return {nullptr, std::make_shared<const SpriteList>(AnimDataManager::ConvertSprites(
                       *resources, sheet.texture, stem + ".json", pivotOffset,
                       keepPixels ? AnimDataManager::FramePixels::Compress
                                  : AnimDataManager::FramePixels::Release))};
}

void SceneAssets::StartDecode(const std::string& key, bool sheet, const std::string& name,
                              engine::Vec2 pivotOffset) {
  if (kept_.count(key) || decoding_.count(key))
    return;
  const bool keepPixels = PixelsRead();
  // Looked up here, on the frame loop: the engine's registry is the frame loop's own, and a worker
  // reading it while a module is added (the map rehashing) could find nothing.
  const auto* resources = engine_.Find<engine::Resources>();
  if (sheet) {
    decoding_[key] = workers_->Submit([resources, name, pivotOffset, keepPixels] {
      return CutSheet(resources, name, pivotOffset, keepPixels);
    });
  } else {
    decoding_[key] = workers_->Submit(
        [resources, name, keepPixels] { return DecodePicture(resources, name, keepPixels); });
  }
}

void SceneAssets::Prefetch(const ScenePictures& list) {
  // Sheets first: they are the largest and slowest, and decoded while little else is held, their
  // decoding memory (the inflated sheet before it is cut) does not stack on the level's pictures.
  for (const ScenePictures::Sheet& sheet : list.sheets)
    StartDecode(SheetKey(sheet.stem, sheet.pivotOffset), true, sheet.stem, sheet.pivotOffset);
  for (const std::string& path : list.pictures)
    StartDecode(path, false, path, {});
}

// With three of four entries ready the result is 0.75. A failed decode counts as ready, otherwise
// a loading bar waiting for 1 would never get there.
float SceneAssets::Progress(const ScenePictures& list) const {
  const std::size_t total = list.pictures.size() + list.sheets.size();
  if (total == 0)
    return 1.0f;
  std::size_t ready = 0;
  const auto count = [&](const std::string& key) {
    if (kept_.count(key)) {
      ++ready;
    } else if (auto it = decoding_.find(key);
               it != decoding_.end() &&
               it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      ++ready;
    }
  };
  for (const std::string& path : list.pictures)
    count(path);
  for (const ScenePictures::Sheet& sheet : list.sheets)
    count(SheetKey(sheet.stem, sheet.pivotOffset));
  return static_cast<float>(ready) / static_cast<float>(total);
}

bool SceneAssets::IsAskedFor(const ScenePictures& list) const {
  const auto asked = [&](const std::string& key) {
    return kept_.count(key) != 0 || decoding_.count(key) != 0;
  };
  return std::all_of(list.pictures.begin(), list.pictures.end(), asked) &&
         std::all_of(list.sheets.begin(), list.sheets.end(),
                     [&](const ScenePictures::Sheet& sheet) {
                       return asked(SheetKey(sheet.stem, sheet.pivotOffset));
                     });
}

float SceneAssets::WaitUntil(const ScenePictures& list, float share, double limitSeconds) {
  // What no scene uses goes before the new pictures come, so the two never add up; what the new
  // scene names stays, or it would be decoded again.
  spared_ = list;
  Trim();
  Prefetch(list);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(limitSeconds));
  const auto waitFor = [&](const std::string& key) {
    if (Progress(list) >= share)
      return;
    if (auto it = decoding_.find(key); it != decoding_.end())
      it->second.wait_until(deadline);
  };
  // In the order the workers take them.
  for (const ScenePictures::Sheet& sheet : list.sheets)
    waitFor(SheetKey(sheet.stem, sheet.pivotOffset));
  for (const std::string& path : list.pictures)
    waitFor(path);
  return Progress(list);
}

std::vector<std::shared_ptr<engine::Texture>> SceneAssets::ReadyTextures(
    const ScenePictures& list) const {
  std::vector<std::shared_ptr<engine::Texture>> textures;
  std::set<const engine::Texture*> listed;
  // Frames kept compressed are uploaded by the frame that first draws them: many never are.
  const auto add = [&](const std::shared_ptr<engine::Texture>& texture) {
    if (texture && !texture->IsReleased() && listed.insert(texture.get()).second)
      textures.push_back(texture);
  };
  const auto addDecoded = [&](const std::shared_ptr<engine::Texture>& texture,
                              const std::shared_ptr<const SpriteList>& frames) {
    add(texture);
    if (frames) {
      for (const auto& sprite : *frames) {
        if (sprite)
          add(sprite->GetTexture());
      }
    }
  };
  const auto addKey = [&](const std::string& key) {
    if (auto it = kept_.find(key); it != kept_.end()) {
      addDecoded(it->second.texture, it->second.frames);
    } else if (auto pending = decoding_.find(key);
               pending != decoding_.end() &&
               pending->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      // A decode that failed is taken (and logged) by the frame loop; it has nothing to upload.
      try {
        const Decoded& decoded = pending->second.get();
        addDecoded(decoded.texture, decoded.frames);
      } catch (const std::exception&) {
      }
    }
  };
  for (const ScenePictures::Sheet& sheet : list.sheets)
    addKey(SheetKey(sheet.stem, sheet.pivotOffset));
  for (const std::string& path : list.pictures)
    addKey(path);
  return textures;
}

std::vector<std::string> SceneAssets::TakeFrameLoopDecodes() {
  return std::exchange(frameLoopDecodes_, {});
}

// Blocks when the decode is still running, since get() waits for its result. The pointer is good
// only until a later Trim drops the entry, so callers copy the shared pointer out at once.
SceneAssets::Kept* SceneAssets::Take(const std::string& key) {
  if (auto it = kept_.find(key); it != kept_.end()) {
    Touch(it->second, key);
    return &it->second;
  }
  auto pending = decoding_.find(key);
  if (pending == decoding_.end())
    return nullptr;
  Decoded decoded;
  try {
    // get() rethrows what the worker threw. The empty result is then kept like any other, so the
    // error is logged once and the key reads as null.
    decoded = pending->second.get();
  } catch (const std::exception& e) {
    engine::Log::Error("decoding '" + key + "' failed: " + e.what());
  }
  // The future holds references of its own to the result; left in place, it would make the entry
  // look used to Trim forever.
  decoding_.erase(pending);
  return &Keep(key, std::move(decoded));
}

SceneAssets::Kept& SceneAssets::Keep(const std::string& key, Decoded decoded) {
  recent_.push_front(key);
  Kept& kept = kept_[key];
  kept.texture = std::move(decoded.texture);
  kept.frames = std::move(decoded.frames);
  kept.bytes = kept.texture ? BytesOf(*kept.texture) : kept.frames ? BytesOf(*kept.frames) : 0;
  kept.recent = recent_.begin();
  keptBytes_ += kept.bytes;
  Trim();
  return kept;
}

void SceneAssets::Touch(Kept& kept, const std::string& key) {
  recent_.erase(kept.recent);
  recent_.push_front(key);
  kept.recent = recent_.begin();
}

void SceneAssets::SetBudget(std::size_t bytes) {
  budget_ = bytes;
  Trim();
}

bool SceneAssets::IsSpared(const std::string& key) const {
  return std::find(spared_.pictures.begin(), spared_.pictures.end(), key) !=
             spared_.pictures.end() ||
         std::any_of(spared_.sheets.begin(), spared_.sheets.end(),
                     [&key](const ScenePictures::Sheet& sheet) {
                       return SheetKey(sheet.stem, sheet.pivotOffset) == key;
                     });
}

void SceneAssets::Trim() {
  // Only what nothing but this cache holds may go, and never the most recent entry: it is the one
  // just kept, about to be handed out.
  const auto unused = [](const Kept& kept) {
    if (kept.texture)
      return kept.texture.use_count() == 1;
    if (!kept.frames)
      return true;
    if (kept.frames.use_count() > 1)
      return false;
    return std::all_of(kept.frames->begin(), kept.frames->end(),
                       [](const auto& sprite) { return !sprite || sprite.use_count() == 1; });
  };
  for (auto it = recent_.end(); keptBytes_ > budget_ && it != recent_.begin();) {
    --it;
    auto entry = kept_.find(*it);
    if (it == recent_.begin())
      break;
    if (entry == kept_.end() || !unused(entry->second) || IsSpared(*it))
      continue;
    keptBytes_ -= entry->second.bytes;
    kept_.erase(entry);
    it = recent_.erase(it);
  }
}

std::shared_ptr<engine::Texture> SceneAssets::Texture(const std::string& path) {
  if (Kept* kept = Take(path))
    return kept->texture;
  frameLoopDecodes_.push_back(path);
  std::shared_ptr<engine::Texture> texture =
      DecodePicture(engine_.Find<engine::Resources>(), path, PixelsRead()).texture;
  // Handed out before it is kept, so the budget never lets the new picture itself go.
  Keep(path, {texture, nullptr});
  return texture;
}

std::shared_ptr<const SceneAssets::SpriteList> SceneAssets::Sheet(const std::string& stem,
                                                                  engine::Vec2 pivotOffset) {
  const std::string key = SheetKey(stem, pivotOffset);
  if (Kept* kept = Take(key))
    return kept->frames ? kept->frames : std::make_shared<const SpriteList>();
  frameLoopDecodes_.push_back(key);
  std::shared_ptr<const SpriteList> frames =
      CutSheet(engine_.Find<engine::Resources>(), stem, pivotOffset, PixelsRead()).frames;
  Keep(key, {nullptr, frames});
  return frames;
}

std::shared_ptr<engine::Sprite> SceneAssets::Sprite(const std::string& path, engine::Vec2 pivot) {
  auto texture = Texture(path);
  if (!texture)
    return nullptr;
  // Makes a new sprite on each call; only the texture behind it is shared and kept.
  return engine::Sprite::Create(
      texture,
      {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
      pivot);
}

std::shared_ptr<const engine::AudioClip> SceneAssets::Sound(const std::string& path) {
  if (auto it = sounds_.find(path); it != sounds_.end())
    return it->second;
  std::shared_ptr<const engine::AudioClip> clip;
  if (const std::optional<std::filesystem::path> full =
          FileOf(engine_.Find<engine::Resources>(), path, "sound")) {
    // Without a device nobody hears the samples: a silent run times its voices by the clip's
    // length alone, which the file's header gives (with the same checks) without decoding it.
    const auto& audio = engine_.Get<engine::AudioSystem>();
    clip = audio.HasDevice() || audio.IsDeviceOpening() ? engine::AudioClip::Load(full->string())
                                                        : engine::AudioClip::Open(full->string());
  }
  sounds_[path] = clip;
  return clip;
}

std::shared_ptr<const engine::AudioClip> SceneAssets::Music(const std::string& path) {
  // Kept apart from the decoded sounds, in case a file is asked for both ways.
  const std::string key = "music:" + path;
  if (auto it = sounds_.find(key); it != sounds_.end())
    return it->second;
  const auto* resources = engine_.Find<engine::Resources>();
  std::optional<std::filesystem::path> full =
      resources ? resources->FullPath(path) : std::optional<std::filesystem::path>();
  constexpr std::string_view wav = ".wav";
  if (!full && resources && path.ends_with(wav))
    full = resources->FullPath(path.substr(0, path.size() - wav.size()) + ".ogg");
  if (!full)
    full = FileOf(resources, path, "music");
  std::shared_ptr<const engine::AudioClip> clip;
  if (full)
    clip = engine::AudioClip::Open(full->string());
  sounds_[key] = clip;
  return clip;
}

}  // namespace game
