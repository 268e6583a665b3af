#pragma once
// MoreGamesSever: the client of the cross-promotion catalogue, the JSON list of the studio's other
// games with an icon and a short video each. At start it uses the catalogue cached on the device
// when it was confirmed earlier the same UTC day, else downloads it; icons are kept as PNG files
// and videos, fetched one at a time in a random choice, as files in the data directory. Two events
// tell the more-games panel and the video view when the icons and a video are ready.
//
// Everything downloaded is outside input: the file names taken from its addresses are checked to
// be plain names before they touch the disk, and the bundled demo catalogue's file:// folder is
// the only place a file:// address may read.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/SceneScript.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/ImageDecoder.h"
#include "engine/render/Texture.h"
#include "game/promo/MoreGamesData.h"

namespace engine {
class Files;
class SettingsStore;
}  // namespace engine

namespace game {

class MoreGamesSever : public engine::SceneScript {
  ENGINE_COMPONENT(MoreGamesSever)
  ENGINE_FIELDS
 public:
  // The store a build is published on; it picks the catalogue file and the store of the links.
  enum class Platforms {
    iOS = 0,
    googlePlay = 1,
    transsion = 2,
    amazon = 3,
    huawei = 4,
    onstore = 5
  };

  using LoadAllImgsCompletedEventDelegate = engine::Event<>;
  using LoadVideoCompletedEventDelegate = engine::Event<const std::string&, const std::string&>;
  // Receives an icon (nullptr when it did not arrive) and its index in the list asked for.
  using ImgCallback = engine::Callback<void(std::shared_ptr<engine::Texture>, int)>;

  // The catalogue server's base URL; empty means the demo catalogue bundled with the assets
  // (their catalogue/app/ folder, read through file://), so the panel works without a network.
  static constexpr const char* SEVER_URL = "";
  static constexpr const char* DEMO_CATALOGUE_FOLDER = "catalogue/app/";
  static constexpr std::array<const char*, 6> JSON_URLS{
      "jsons/ios.json",    "jsons/android.json", "jsons/transsion.json",
      "jsons/amazon.json", "jsons/huawei.json",  "jsons/onestore.json"};
  // The box an icon is scaled down to fit (the panel shows icons at about this size), and the
  // most memory an icon picture may take decoded (four bytes a pixel: a 2048 x 2048 picture, or
  // any other shape of as many pixels); larger ones are refused before decoding.
  static constexpr int IMG_WIDTH = 300;
  static constexpr int IMG_HEIGHT = 300;
  static constexpr std::uint64_t ICON_MAX_PIXEL_BYTES = std::uint64_t{2048} * 2048 * 4;
  static constexpr const char* IMGS_FOLDER = "MoreGamesImgs";
  static constexpr const char* VIDEOS_FOLDER = "MoreGamesVideos";
  // The endings (compared without case) a video file name must have.
  static constexpr std::array<const char*, 11> VIDEO_EXTENSIONS{
      ".mp4", ".m4v", ".webm", ".mkv", ".mov", ".ogv", ".avi", ".3gp", ".mpg", ".mpeg", ".ts"};
  // Limits of what the server may send: the catalogue text, one icon, one video.
  static constexpr std::uint64_t MAX_CATALOGUE_BYTES = std::uint64_t{1} << 20;
  // An icon file may be as large as its decoded pixels and a little more (a PNG of noise does not
  // compress), so every picture within ICON_MAX_PIXEL_BYTES can arrive.
  static constexpr std::uint64_t MAX_ICON_BYTES = ICON_MAX_PIXEL_BYTES + (std::uint64_t{1} << 20);
  static constexpr std::uint64_t MAX_VIDEO_BYTES = std::uint64_t{64} << 20;

  MoreGamesSever() = default;
  MoreGamesSever(const MoreGamesSever& other)
      : SceneScript(other), m_platform(other.m_platform), m_severUrl(other.m_severUrl) {}

  // The live client of the running world, or nullptr.
  static MoreGamesSever* instance();
  // A tester's catalogue server for one world (the command line's --catalogue-url), provided to
  // its engine: the clients created in that world use it instead of SEVER_URL; empty is none.
  struct SeverUrlSetting {
    std::string url;
  };

  Platforms platform() const { return m_platform; }
  const std::optional<MoreGamesData>& data() const { return data_; }
  const std::vector<GameItem>& moreGamesList() const;
  const std::string& savePath() const { return savePath_; }
  // The base URL in use: the world's SeverUrlSetting, SEVER_URL, or the bundled demo folder.
  const std::string& SeverUrl() const { return severUrl_; }
  const std::string& JSON_URL() const { return jsonUrl_; }
  const std::vector<GameItem>& VideoList() const { return videoList; }
  bool IsVideoLoading() const { return isVideoLoading; }
  int VideoNum() const { return videoNum; }

  LoadAllImgsCompletedEventDelegate loadAllImgsCompletedEvent;
  LoadVideoCompletedEventDelegate loadVideoCompletedEvent;

  // Delivers the icon of each game of `list` with its index in `list`: from disk, and from the
  // first missing file on, from the server (saving what it fetches). Icons are decoded off the
  // frame loop, so the callbacks come in later frames.
  void LoadMoreGamesImgsFromLocal(const std::vector<GameItem>& list, const ImgCallback& callback);
  // Makes the chosen video available; isNew chooses a new one at random first.
  void LoadVideo(bool isNew);
  // The cached video at `path` (as loadVideoCompletedEvent gave it) is complete but cannot be
  // played: its file is deleted and its key set to 0, so the next request downloads it again.
  void ForgetVideo(const std::string& path);

  // The file name of an address: after its last "/", before its first "?" (unless at 0).
  static std::string TransURLName(std::string_view pathName);
  // The catalogue text with every raw space, tab, carriage return and line feed removed, also
  // inside its string values ("Spy On" becomes "SpyOn"). It runs on the text before the JSON
  // reader, which decodes the escapes after it, so an escaped space or tab (\u0020, \t) stays.
  static std::string TransStr(std::string_view str);
  // TransURLName, when it is a plain file name safe to create in a cache folder; else none.
  static std::optional<std::string> SafeFileName(std::string_view pathName);
  // SafeFileName of a video address, when it also ends in a video extension; else none. A video's
  // file name is also its settings key, so a name such as "score0" must never become one: the
  // catalogue could overwrite the player's best scores or any other setting with it.
  static std::optional<std::string> VideoFileName(std::string_view videoURL);
  // The package identifier after its last ".".
  static std::string OwnShortName(std::string_view packageId);

  // Scene fields.
  Platforms m_platform = Platforms::googlePlay;
  // A base URL set on the scene object, used before SEVER_URL when not empty.
  std::string m_severUrl;

  template <class V>
  void Fields(V& v) {
    v("platform", static_cast<int>(m_platform));
    v("games", static_cast<int>(moreGamesList().size()));
    v("videoNum", videoNum);
    v("isVideoLoading", isVideoLoading);
  }

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnDeactivate() override;

 private:
  void CheckLoadLocalOrNet();
  void LoadMoreGamesInfoFromLocal();
  void LoadMoreGamesInfoFromNet();
  engine::TimedTask LoadAndSaveJSONFromNet(std::string jsonUrl);
  void LoadJsonComplete(MoreGamesData catalogue);
  void LoadAllMoreGamesImgsFromNet();
  engine::TimedTask LoadAndSaveImgFromNet(std::vector<std::string> imgNames, int num,
                                          ImgCallback callback);
  void LoadAllImgsCompleteCallback(std::shared_ptr<engine::Texture> image, int index);
  engine::TimedTask DecodeCachedIcon(std::vector<std::uint8_t> bytes, std::string fileName,
                                     int index, ImgCallback callback);
  static engine::ImageFit IconFit(bool encodePng);
  engine::TimedTask DownOrLoadVideo(std::string videoURL, std::string id);
  void StoreConfirmedNow();

  // The full address of a catalogue, icon or video path.
  std::string AddressOf(const std::string& path, bool mayBeAbsolute) const;
  engine::HttpOptions OptionsFor(const std::string& address, std::uint64_t maxBytes) const;
  engine::Files& GetFiles() const;
  engine::SettingsStore& GetSettings() const;
  std::string ShortName() const;

  std::string severUrl_;
  std::string jsonUrl_;
  std::string savePath_;
  std::optional<MoreGamesData> data_;
  std::vector<GameItem> videoList;
  bool isVideoLoading = false;
  int videoNum = 0;
};

}  // namespace game
