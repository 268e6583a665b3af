#pragma once
// SceneAssets: the generated pictures and sounds the scenes are built from, shared by every scene
// that names them. A missing or broken file gives one log line and a null value, which the
// scripts treat as "nothing to show".
//
// Pictures are read from the QOI copy the assets hold beside a PNG when there is one. They are
// decoded on worker threads when a scene's list is asked for in advance (Prefetch:
// while the title shows, while the loading bar runs), so the frame loop only takes them. Sprite
// sheets are decoded and cut there too, and only their frames are kept: the decoded sheet goes as
// soon as it is cut. Kept pictures and frames stay while a scene uses them; those no scene uses
// are let go, the longest unused first, once the kept bytes pass the budget.
//
// When the drawing backend reads no pixels (a headless run without pictures), every picture and
// frame lets its pixels go as soon as it is made, keeping its one-bit mask for presses: a backend
// that draws gets them back from the file when it first uploads one. Where it does read them, a
// sheet's frames are kept compressed in memory until first drawn (most are off screen for long,
// and a level never shows some), and a loader does not upload them ahead.

#include <cstddef>
#include <filesystem>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace engine {
class AudioClip;
class Engine;
class Resources;
class Sprite;
class Texture;
class WorkerPool;
}  // namespace engine

namespace game {

// The pictures a scene is built from: plain pictures by file, sheets by their stem (the picture
// and its atlas description share it: "sprites/runner").
struct ScenePictures {
  struct Sheet {
    std::string stem;
    engine::Vec2 pivotOffset{};
  };
  std::vector<std::string> pictures;
  std::vector<Sheet> sheets;
};

class SceneAssets {
 public:
  using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

  // Pictures and frames no scene uses are let go past this many bytes: a few of the small ones
  // stay for the next visit, the large ones go (a level in play then keeps within its memory). In
  // a window each one kept holds its copy on the drawing side too: the title's background alone
  // would take 3.7 MB through every level.
  static constexpr std::size_t kDefaultBudgetBytes = 1u << 20;

  // The cache of `engine`, made on first use.
  static SceneAssets& Of(engine::Engine& engine);

  explicit SceneAssets(engine::Engine& engine);
  ~SceneAssets();
  SceneAssets(const SceneAssets&) = delete;
  SceneAssets& operator=(const SceneAssets&) = delete;

  // A picture under the assets folder ("ui/button_close.png"), readable by scripts.
  std::shared_ptr<engine::Texture> Texture(const std::string& path);
  // A sprite of the whole picture with the given pivot.
  std::shared_ptr<engine::Sprite> Sprite(const std::string& path,
                                         engine::Vec2 pivot = {0.5f, 0.5f});
  // The frames of a sheet, cut as its description says, shared by every clip that shows it. Never
  // null; empty (with a log line) when the sheet or its description is missing or broken.
  std::shared_ptr<const SpriteList> Sheet(const std::string& stem, engine::Vec2 pivotOffset = {});
  // A sound ("sounds/jump.wav"), decoded when the engine's audio reaches (or is opening) a device;
  // otherwise only its header is read, since a silent run needs nothing of it but its length.
  std::shared_ptr<const engine::AudioClip> Sound(const std::string& path);
  // A music track, streamed from its file when a device plays it: nothing of it is decoded here.
  // Assets that carry the track's OGG Vorbis copy instead of its WAV (the page's) play the copy.
  std::shared_ptr<const engine::AudioClip> Music(const std::string& path);

  // Starts decoding (and cutting) what `list` names and is neither kept nor under way.
  void Prefetch(const ScenePictures& list);
  // The share of `list` that is ready to take, from 0 to 1 (1 for an empty list).
  float Progress(const ScenePictures& list) const;
  // Whether everything `list` names is kept or being decoded (nothing of it would start now).
  bool IsAskedFor(const ScenePictures& list) const;
  // Lets go of what no scene uses past the budget, starts what of `list` is not under way, and
  // waits, at most `limitSeconds`, until at least `share` of `list` is ready. Returns the share
  // ready. A loading bar calls this on each of its frames, so a load's decoding is spread over
  // them instead of falling on the frame that builds the scene.
  float WaitUntil(const ScenePictures& list, float share, double limitSeconds);

  // The textures of what `list` names that are decoded (kept, or done on a worker and not yet
  // taken) and hold their pixels, each once, in the list's order (sheets first): what a loader
  // may upload ahead.
  std::vector<std::shared_ptr<engine::Texture>> ReadyTextures(const ScenePictures& list) const;

  // The pictures and sheets decoded on the frame loop (nothing had decoded them in advance), in
  // order, since the last call; a scene whose list is complete and waited for adds none.
  std::vector<std::string> TakeFrameLoopDecodes();

  // Bytes kept (the pixels of pictures and cut frames, or the masks of those whose pixels went),
  // and the budget past which unused ones go.
  std::size_t KeptBytes() const { return keptBytes_; }
  void SetBudget(std::size_t bytes);

 private:
  struct Kept {
    std::shared_ptr<engine::Texture> texture;  // a picture
    std::shared_ptr<const SpriteList> frames;  // or a sheet's frames
    std::size_t bytes = 0;
    std::list<std::string>::iterator recent;
  };
  struct Decoded {
    std::shared_ptr<engine::Texture> texture;
    std::shared_ptr<const SpriteList> frames;
  };

  static std::string SheetKey(const std::string& stem, engine::Vec2 pivotOffset);
  // The file of `path` under the assets; nothing, with a log line naming its `kind` ("picture",
  // "sound") and a note in the resources' missed paths, when there is none.
  static std::optional<std::filesystem::path> FileOf(const engine::Resources* resources,
                                                     const std::string& path, const char* kind);
  // The QOI file the assets hold beside a PNG picture (the same pixels, decoded at about three
  // times the speed), which is read instead when it is there.
  static std::optional<std::filesystem::path> FastCopyOf(const engine::Resources* resources,
                                                         const std::string& path);
  // Whether the drawing backend reads the pixels of what is decoded now (asked on the frame loop).
  bool PixelsRead() const;
  // The work that makes a picture or a sheet's frames, run on a worker or, when nothing was
  // prefetched, on the frame loop; without `keepPixels` what can come back lets its pixels go,
  // with it a sheet's frames are kept compressed. They touch nothing of the engine but the
  // resources handed in, which the frame loop looked up: a worker must not read the engine's
  // registry while the frame loop may add to it.
  static Decoded DecodePicture(const engine::Resources* resources, const std::string& path,
                               bool keepPixels);
  static Decoded CutSheet(const engine::Resources* resources, const std::string& stem,
                          engine::Vec2 pivotOffset, bool keepPixels);
  void StartDecode(const std::string& key, bool sheet, const std::string& name,
                   engine::Vec2 pivotOffset);
  // The kept entry for `key`, taking it from a finished or running decode first; null when
  // neither has it.
  Kept* Take(const std::string& key);
  Kept& Keep(const std::string& key, Decoded decoded);
  void Touch(Kept& kept, const std::string& key);
  // Lets go of what no scene uses past the budget, but never what the list waited for last names:
  // the scene that goes may be the last to use the next one's pictures (a replay loads the same),
  // and they must stay until the next scene has taken them.
  void Trim();
  bool IsSpared(const std::string& key) const;

  engine::Engine& engine_;
  std::unique_ptr<engine::WorkerPool> workers_;
  std::map<std::string, Kept> kept_;
  std::list<std::string> recent_;  // most recently used first
  std::map<std::string, std::shared_future<Decoded>> decoding_;
  std::size_t keptBytes_ = 0;
  std::size_t budget_ = kDefaultBudgetBytes;
  std::vector<std::string> frameLoopDecodes_;
  ScenePictures spared_;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>> sounds_;
};

}  // namespace game
