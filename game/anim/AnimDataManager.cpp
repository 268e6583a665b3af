#include "game/anim/AnimDataManager.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {
namespace {

// A block of `length` from `start` inside 0..limit, in 64 bits: numbers near the int range must not
// wrap round into the sheet.
bool Fits(long long start, long long length, long long limit) {
  // A block may end exactly at the limit: start 1000 with length 24 fits 1024. Start 2147483647
  // with length 1 gives 2147483648 and is refused, where a 32-bit sum would overflow. Zero and
  // negative lengths are refused too.
  return start >= 0 && length > 0 && start + length <= limit;
}

bool ParseFrames(std::string_view text, std::vector<AnimDataManager::Frame>& frames,
                 std::string* error) {
  AnimDataManager::FramesData data;
  std::string why;
  if (!engine::Json::Read(text, data, &why)) {
    if (error)
      *error = "broken JSON (" + why + ")";
    return false;
  }
  // Exactly 4096 frames are accepted and 4097 refused. The caller's list is replaced only after
  // this check, so a failure leaves it as it was.
  if (data.frames.size() > AnimDataManager::kMaxFrames) {
    if (error)
      *error = std::to_string(data.frames.size()) + " frames, more than the " +
               std::to_string(AnimDataManager::kMaxFrames) + " an atlas may hold";
    return false;
  }
  frames = std::move(data.frames);
  return true;
}

void CheckFrames(const std::vector<AnimDataManager::Frame>& frames, int sheetWidth, int sheetHeight,
                 AnimDataManager::Description& out) {
  out = {};
  // The check edits this copy, so the list passed in, which may be the cached one, keeps its
  // original numbers.
  out.frames = frames;
  for (std::size_t i = 0; i < out.frames.size(); ++i) {
    AnimDataManager::FrameSize& rect = out.frames[i].frame;
    if (Fits(rect.x, rect.w, sheetWidth) && Fits(rect.y, rect.h, sheetHeight))
      continue;
    // The old count is tested, so only the first bad frame is recorded. It is saved before its
    // size is zeroed below, which lets the log show the numbers the description gave.
    if (out.framesOutside++ == 0) {
      out.firstOutsideIndex = static_cast<int>(i);
      out.firstOutside = rect;
    }
    // The frame is blanked rather than removed: erasing it would shift the number of every later
    // frame.
    rect.w = 0;
    rect.h = 0;
  }
}

std::string Describe(const AnimDataManager::FrameSize& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + " x " +
         std::to_string(r.h);
}

// Parsed descriptions by file, with the size and time that tell a rewritten file from the one
// parsed. Sheets are cut on worker threads too, hence the lock.
struct ParsedFile {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
  // Shared and read-only, so a thread that took the list can go on using it after another thread
  // has replaced the entry.
  std::shared_ptr<const std::vector<AnimDataManager::Frame>> frames;
};
std::mutex parsedLock;
std::map<std::string, ParsedFile> parsedFiles;

}  // namespace

bool AnimDataManager::ParseDescription(std::string_view text, int sheetWidth, int sheetHeight,
                                       Description& out, std::string* error) {
  std::vector<Frame> frames;
  if (!ParseFrames(text, frames, error))
    return false;
  CheckFrames(frames, sheetWidth, sheetHeight, out);
  return true;
}

std::shared_ptr<const std::vector<AnimDataManager::Frame>> AnimDataManager::ParsedFrames(
    const engine::Resources& resources, const std::string& jsonPath, std::string& error) {
  const std::optional<std::filesystem::path> file = resources.FullPath(jsonPath);
  if (!file) {
    error = "its JSON is missing";
    return nullptr;
  }
  std::error_code ec;
  // Size and time are taken before the text is read. If the file is rewritten in between, the
  // entry carries the old stamp and the next call, seeing a different one, parses again.
  const std::uintmax_t size = std::filesystem::file_size(*file, ec);
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(*file, ec);
  const std::string key = file->string();
  {
    // The lock covers only the lookup and, later, the store, not the reading and parsing. Two
    // threads may therefore parse the same file at once; the later store replaces the earlier.
    std::lock_guard lock(parsedLock);
    if (auto it = parsedFiles.find(key);
        !ec && it != parsedFiles.end() && it->second.size == size && it->second.written == written)
      return it->second.frames;
  }
  std::optional<std::string> text = resources.LoadText(jsonPath);
  if (!text) {
    error = "its JSON is missing";
    return nullptr;
  }
  auto frames = std::make_shared<std::vector<Frame>>();
  // An empty text skips the parser, which leaves an empty list rather than an error, and that list
  // is cached like any other.
  if (!text->empty() && !ParseFrames(*text, *frames, &error))
    return nullptr;
  // When the write time could not be read, nothing is stored, as there is no stamp to compare
  // later. Failed parses returned above, so a broken file is read again on each call.
  if (!ec) {
    std::lock_guard lock(parsedLock);
    parsedFiles[key] = {size, written, frames};
  }
  return frames;
}

AnimDataManager::SpriteList AnimDataManager::ConvertSprites(
    const engine::Resources& resources, const std::shared_ptr<engine::Texture>& atlas,
    const std::string& jsonPath) {
  return ConvertSprites(resources, atlas, jsonPath, {0.0f, 0.0f});
}

AnimDataManager::SpriteList AnimDataManager::ConvertSprites(
    const engine::Resources& resources, const std::shared_ptr<engine::Texture>& atlas,
    const std::string& jsonPath, engine::Vec2 pivotOffset, FramePixels framePixels) {
  std::string error;
  const std::shared_ptr<const std::vector<Frame>> frames = ParsedFrames(resources, jsonPath, error);
  if (frames && frames->empty())
    return {};
  // A missing description is told first, then a missing sheet, then a broken description.
  const bool textMissing = !frames && !resources.Exists(jsonPath);
  if (!textMissing && (!atlas || atlas->IsDestroyed() || atlas->Width() == 0))
    error = "its image is missing";
  if (!frames || !atlas || atlas->IsDestroyed() || atlas->Width() == 0) {
    engine::Log::Error("atlas '" + jsonPath + "': " + error + "; the clip shows nothing");
    return {};
  }
  Description description;
  CheckFrames(*frames, atlas->Width(), atlas->Height(), description);
  if (description.framesOutside > 0) {
    engine::Log::Error("atlas '" + jsonPath + "': " + std::to_string(description.framesOutside) +
                       " frame(s) do not lie inside the " + std::to_string(atlas->Width()) + " x " +
                       std::to_string(atlas->Height()) + " sheet (the first: frame " +
                       std::to_string(description.firstOutsideIndex) + " at " +
                       Describe(description.firstOutside) + "); they show nothing");
  }
  // Frames with the same rectangle (a held pose listed twice) share one texture.
  std::map<std::tuple<int, int, int, int>, std::shared_ptr<engine::Texture>> cut;
  SpriteList sprites;
  sprites.reserve(description.frames.size());
  for (const Frame& record : description.frames) {
    const FrameSize& img = record.frame;
    std::shared_ptr<engine::Texture>& texture = cut[{img.x, img.y, img.w, img.h}];
    if (!texture) {
      // Rows count up from the bottom in textures, down from the top in the description.
      texture = img.w > 0 ? engine::Texture::Cut(*atlas, img.x, atlas->Height() - img.y - img.h,
                                                 img.w, img.h)
                          : nullptr;
      if (!texture)
        texture = engine::Texture::Create(0, 0);
      texture->name = atlas->name;
      if (framePixels == FramePixels::Release)
        texture->ReleasePixels();
      else if (framePixels == FramePixels::Compress)
        engine::ImageCodec::KeepCompressed(*texture);
    }
    sprites.push_back(engine::Sprite::Create(
        texture,
        {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        Pivot(img, record.spriteSourceSize, pivotOffset)));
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
  // A blanked frame has no size to divide by, so it gets the centre.
  if (imgSize.w <= 0 || imgSize.h <= 0)
    return {0.5f, 0.5f};
  // The pivot is the centre of spriteSize measured from the frame's lower left corner, then
  // divided by the frame's size. srcH - srcY - imgH is the gap below the frame, which turns the
  // downward y into an upward one. For a 40 x 20 frame and a spriteSize of 10,5 60 x 40, x is (30
  // - 10) / 40 = 0.5 and y is (20 - 15) / 20 = 0.25. The offset is in pixels: 4 more in x gives
  // 0.6. Results outside 0..1 are possible and are not clamped.
  return {(srcW * 0.5f - srcX + pivotOffset.x) / imgW,
          (srcH * 0.5f - (srcH - srcY - imgH) + pivotOffset.y) / imgH};
}

}  // namespace game
