#include "game/promo/MoreGamesSever.h"

#include <cctype>
#include <set>
#include <utility>

#include "engine/core/ComponentFields.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "engine/io/ImageDecoder.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "game/shell/GameSettings.h"

namespace game {
namespace {

// The cache is kept as well as the data directory allows: a folder, file or key it does not take
// is said here (the store and the files say why), and a later start fetches what is missing.
void NoteUnless(bool done, const std::string& what) {
  if (!done)
    engine::Log::Info("MoreGamesSever: " + what);
}

// These keys share the settings store with the video file names. Neither ends in a video
// extension, so no name that passes VideoFileName can overwrite them.
constexpr std::string_view LOADED_JSON_TIME = "loadedJsonTime";
constexpr std::string_view UPDATED = "updated";

}  // namespace

MoreGamesSever* MoreGamesSever::instance() {
  return engine::Engine::FindRunning<MoreGamesSever>();
}

// Before a catalogue is loaded this gives a static empty list, so the returned reference is valid
// at that time too.
const std::vector<GameItem>& MoreGamesSever::moreGamesList() const {
  static const std::vector<GameItem> none;
  return data_ && data_->moreGamesList ? *data_->moreGamesList : none;
}

// "icons/puzzle.png?v=2" gives "puzzle.png". The slash is looked for first, so one inside the
// query wins: "a.png?u=x/y" gives "y".
std::string MoreGamesSever::TransURLName(std::string_view pathName) {
  if (const auto slash = pathName.rfind('/'); slash != std::string_view::npos)
    pathName = pathName.substr(slash + 1);
  if (const auto question = pathName.find('?'); question != std::string_view::npos && question > 0)
    pathName = pathName.substr(0, question);
  return std::string(pathName);
}

std::string MoreGamesSever::TransStr(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  for (char c : str) {
    if (c != '\r' && c != '\n' && c != '\t' && c != ' ')
      out += c;
  }
  return out;
}

std::optional<std::string> MoreGamesSever::SafeFileName(std::string_view pathName) {
  std::string name = TransURLName(pathName);
  // Names starting with "." are refused too: they would be hidden, and the downloader keeps its
  // temporary files under such names, whose length sets the limit.
  if (name.empty() || name.front() == '.' || name.size() > engine::Files::MAX_NAME_BYTES)
    return std::nullopt;
  // No "/" can be left here, since TransURLName cuts after the last one; the backslash, a
  // separator on some systems, and control characters still have to be refused.
  for (char c : name) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20)
      return std::nullopt;
  }
  return name;
}

std::optional<std::string> MoreGamesSever::VideoFileName(std::string_view videoURL) {
  std::optional<std::string> name = SafeFileName(videoURL);
  if (!name)
    return std::nullopt;
  // The lower-case copy serves only the comparison. "Clip.MP4" passes and is returned as
  // "Clip.MP4", which must stay the same spelling for the file and its settings key.
  std::string lower = *name;
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* extension : VIDEO_EXTENSIONS) {
    if (lower.ends_with(extension))
      return name;
  }
  return std::nullopt;
}

// "com.example.puzzle" gives "puzzle"; an identifier without a dot is returned whole.
// LoadJsonComplete compares the result with names cut from icon files, so a game's icon has to be
// named after this last part.
std::string MoreGamesSever::OwnShortName(std::string_view packageId) {
  const auto dot = packageId.rfind('.');
  return std::string(dot == std::string_view::npos ? packageId : packageId.substr(dot + 1));
}

std::string MoreGamesSever::ShortName() const {
  const auto* device = GetEngine().Find<engine::Device>();
  return OwnShortName(device ? std::string_view(device->PackageId()) : GameSettings::PACKAGE_ID);
}

engine::Files& MoreGamesSever::GetFiles() const {
  return GetEngine().Service<engine::Files>();
}

engine::SettingsStore& MoreGamesSever::GetSettings() const {
  return GetEngine().Service<engine::SettingsStore>();
}

void MoreGamesSever::OnCreate() {
  GetEngine().RegisterInstance(*this);
  if (m_platform == Platforms::transsion && GetRandom().Value() < 0.5f)
    m_platform = Platforms::googlePlay;
  if (m_platform == Platforms::iOS)
    m_platform = Platforms::googlePlay;
  jsonUrl_ = JSON_URLS[static_cast<std::size_t>(m_platform)];

  if (const auto* tester = GetEngine().Find<SeverUrlSetting>(); tester && !tester->url.empty()) {
    severUrl_ = tester->url;
  } else if (!m_severUrl.empty()) {
    severUrl_ = m_severUrl;
  } else if (std::string_view(SEVER_URL).empty()) {
    const auto* resources = GetEngine().Find<engine::Resources>();
    const std::filesystem::path root =
        resources ? resources->Root() : engine::Resources::DefaultRoot();
    severUrl_ = "file://" + std::filesystem::absolute(root).lexically_normal().string() + "/" +
                DEMO_CATALOGUE_FOLDER;
  } else {
    severUrl_ = SEVER_URL;
  }
}

void MoreGamesSever::OnBegin() {
  engine::Files& files = GetFiles();
  savePath_ = files.Root().string();
  NoteUnless(files.CreateDirectory(IMGS_FOLDER), "no icon folder");
  NoteUnless(files.CreateDirectory(VIDEOS_FOLDER), "no video folder");
  CheckLoadLocalOrNet();
}

void MoreGamesSever::OnDeactivate() {
  // The engine ends a script's tasks with its object, but not when only the script is switched
  // off; either way every download stops here (a dropped request cancels its transfer and removes
  // its partial file), and a video task stopped half-way must not keep the next request waiting.
  StopAllTasks();
  isVideoLoading = false;
}

void MoreGamesSever::CheckLoadLocalOrNet() {
  const std::string stored = GetSettings().GetString(LOADED_JSON_TIME, "");
  if (stored.empty()) {
    LoadMoreGamesInfoFromNet();
    return;
  }
  const engine::DateTime now = GetEngine().GetWallClock().UtcNow();
  const engine::DateTime loaded =
      engine::DateTime::Parse(stored, engine::DateTime::Kind::Utc).value_or(now.AddDays(-2));
  if (loaded.Date() == now.Date()) {
    LoadMoreGamesInfoFromLocal();
  } else {
    LoadMoreGamesInfoFromNet();
  }
}

void MoreGamesSever::LoadMoreGamesInfoFromLocal() {
  const auto name = SafeFileName(jsonUrl_);
  const std::optional<std::string> text = name ? GetFiles().ReadText(*name) : std::nullopt;
  if (text && !text->empty()) {
    // The cache holds cleaned text; one kept by an older version as it came is cleaned the same.
    if (auto catalogue = MoreGamesData::Parse(TransStr(*text))) {
      LoadJsonComplete(std::move(*catalogue));
      return;
    }
  }
  LoadMoreGamesInfoFromNet();
}

void MoreGamesSever::LoadMoreGamesInfoFromNet() {
  StartTask(LoadAndSaveJSONFromNet(jsonUrl_));
}

// With mayBeAbsolute, "http" anywhere in the path makes it a full address. Videos pass false and
// are therefore always looked up below the base URL.
std::string MoreGamesSever::AddressOf(const std::string& path, bool mayBeAbsolute) const {
  if (mayBeAbsolute && path.find("http") != std::string::npos)
    return path;
  return severUrl_ + path;
}

engine::HttpOptions MoreGamesSever::OptionsFor(const std::string& address,
                                               std::uint64_t maxBytes) const {
  engine::HttpOptions options;
  options.maxMemoryBytes = maxBytes;
  options.maxFileBytes = maxBytes;
  options.userAgent = GameSettings::USER_AGENT;
  // file:// reads only inside a file:// base folder, so a catalogue cannot name other local files.
  const std::string_view rest =
      std::string_view(address).substr(std::min(address.size(), severUrl_.size()));
  if (severUrl_.starts_with("file://") && address.starts_with(severUrl_) &&
      rest.find("..") == std::string_view::npos && rest.find('%') == std::string_view::npos) {
    options.fileUrls = engine::FileUrls::Allow;
  }
  return options;
}

engine::TimedTask MoreGamesSever::LoadAndSaveJSONFromNet(std::string jsonUrl) {
  const std::string address = AddressOf(jsonUrl, true);
  const auto fileName = SafeFileName(jsonUrl);
  auto request =
      GetEngine().Get<engine::Http>().GetText(address, OptionsFor(address, MAX_CATALOGUE_BYTES));
  co_await request;
  if (!request->Succeeded()) {
    engine::Log::Warning("MoreGamesSever: the catalogue did not download: " + request->Error());
    co_return;
  }
  // Raw whitespace goes first, everywhere (values such as "Spy On" arrive as "SpyOn"); the JSON
  // reader then decodes the escapes. The cache keeps this cleaned text, still JSON with its
  // escapes, so reading it back gives the same catalogue. It is parsed before it is stored, so a
  // broken download never replaces a good copy.
  const std::string text = TransStr(request->Text());
  std::optional<MoreGamesData> catalogue = MoreGamesData::Parse(text);
  if (!catalogue)
    co_return;
  if (fileName && !GetFiles().WriteText(*fileName, text))
    engine::Log::Warning("MoreGamesSever: the catalogue could not be cached");
  LoadJsonComplete(std::move(*catalogue));
}

void MoreGamesSever::LoadJsonComplete(MoreGamesData catalogue) {
  data_ = std::move(catalogue);
  const std::string own = ShortName();
  videoList.clear();
  for (GameItem& item : *data_->moreGamesList) {
    std::string file = item.imgURL.substr(item.imgURL.rfind('/') + 1);
    item.name = file.substr(0, file.find('.'));
    if (item.videoURL && !VideoFileName(*item.videoURL)) {
      engine::Log::Warning("MoreGamesSever: the video of " + item.id +
                           " is refused: its file name is not a plain name ending in a video "
                           "extension");
      item.videoURL.reset();
    }
    if (item.videoURL && item.name != own)
      videoList.push_back(item);
  }

  engine::SettingsStore& settings = GetSettings();
  if (settings.GetInt(UPDATED, -1) == data_->updated) {
    StoreConfirmedNow();
    loadAllImgsCompletedEvent.Invoke();
  } else {
    engine::Files& files = GetFiles();
    NoteUnless(files.DeleteRecursive(IMGS_FOLDER), "the old icons are not all removed");
    NoteUnless(files.DeleteRecursive(VIDEOS_FOLDER), "the old videos are not all removed");
    NoteUnless(files.CreateDirectory(IMGS_FOLDER), "no icon folder");
    NoteUnless(files.CreateDirectory(VIDEOS_FOLDER), "no video folder");
    std::set<std::string> videoKeys;
    for (const GameItem& item : *data_->moreGamesList) {
      if (!item.videoURL)
        continue;
      if (const auto key = VideoFileName(*item.videoURL)) {
        NoteUnless(settings.SetInt(*key, 0), "the video " + *key + " is not marked as missing");
        videoKeys.insert(*key);
      }
    }
    // The keys of videos an older catalogue listed would stay for good: a video key is a plain
    // name with a video ending, which no other setting has, so those not listed now go.
    for (const engine::SettingsEntry& entry : settings.Entries()) {
      if (VideoFileName(entry.key) == entry.key && !videoKeys.contains(entry.key))
        NoteUnless(settings.DeleteKey(entry.key), "the old video key " + entry.key + " stays");
    }
    LoadAllMoreGamesImgsFromNet();
  }
  LoadVideo(true);
}

void MoreGamesSever::StoreConfirmedNow() {
  NoteUnless(
      GetSettings().SetString(LOADED_JSON_TIME, GetEngine().GetWallClock().UtcNow().ToString()),
      "the catalogue's time is not in the settings file yet");
}

// An empty catalogue starts no chain, so neither the completion event nor the new version number
// follows.
void MoreGamesSever::LoadAllMoreGamesImgsFromNet() {
  std::vector<std::string> imgNames;
  for (const GameItem& item : *data_->moreGamesList)
    imgNames.push_back(item.imgURL);
  if (imgNames.empty())
    return;
  const int num = static_cast<int>(imgNames.size());
  StartTask(
      LoadAndSaveImgFromNet(std::move(imgNames), num,
                            ImgCallback::Bind<&MoreGamesSever::LoadAllImgsCompleteCallback>(this)));
}

engine::TimedTask MoreGamesSever::LoadAndSaveImgFromNet(std::vector<std::string> imgNames, int num,
                                                        ImgCallback callback) {
  // One icon after another: at most one icon request of a chain is in flight.
  while (!imgNames.empty()) {
    const std::string imgName = imgNames.front();
    imgNames.erase(imgNames.begin());
    // The index counts from the original length, not from the names left. If five were asked for
    // and the first two came from disk, this chain starts with three names and num 5; after the
    // first erase two remain, giving 5 - 2 - 1 = 2, the third icon.
    const int index = num - static_cast<int>(imgNames.size()) - 1;
    const std::string address = AddressOf(imgName, true);
    std::shared_ptr<engine::Texture> result;
    const auto fileName = SafeFileName(imgName);
    if (!fileName) {
      engine::Log::Warning("MoreGamesSever: an icon address has no usable file name");
    } else {
      // The body arrives as bytes; the worker decodes and scales it and makes the PNG to keep,
      // so the frame loop only writes the small file and hands the picture on.
      auto request =
          GetEngine().Get<engine::Http>().GetText(address, OptionsFor(address, MAX_ICON_BYTES));
      co_await request;
      if (request->Succeeded()) {
        const std::string& body = request->Text();
        auto decode = GetEngine().Get<engine::ImageDecoder>().Decode(
            std::vector<std::uint8_t>(body.begin(), body.end()), IconFit(true));
        // The bytes were copied for the decoder, so the download is released before the wait;
        // `body` must not be used after this.
        request.reset();
        co_await decode;
        result = decode->Picture();
        if (!result) {
          engine::Log::Warning("MoreGamesSever: the icon " + *fileName +
                               " is not a usable picture: " + decode->Error());
        } else if (!GetFiles().WriteBytes(std::filesystem::path(IMGS_FOLDER) / *fileName,
                                          decode->Png())) {
          engine::Log::Warning("MoreGamesSever: the icon " + *fileName + " could not be saved");
        }
      } else {
        engine::Log::Warning("MoreGamesSever: the icon " + *fileName + " did not download");
      }
    }
    // Called for failed icons too, with nullptr. Skipping a failure could leave out the last
    // index, on which LoadAllImgsCompleteCallback relies to finish.
    callback(result, index);
  }
}

void MoreGamesSever::LoadAllImgsCompleteCallback(std::shared_ptr<engine::Texture> image,
                                                 int index) {
  if (image)
    image->Destroy();
  if (index != static_cast<int>(moreGamesList().size()) - 1)
    return;
  StoreConfirmedNow();
  NoteUnless(GetSettings().SetInt(UPDATED, data_->updated),
             "the icons' stamp is not in the settings file yet");
  loadAllImgsCompletedEvent.Invoke();
}

void MoreGamesSever::LoadMoreGamesImgsFromLocal(const std::vector<GameItem>& list,
                                                const ImgCallback& callback) {
  std::vector<std::string> imgNames;
  for (const GameItem& item : list)
    imgNames.push_back(item.imgURL);
  const int num = static_cast<int>(imgNames.size());
  engine::Files& files = GetFiles();
  while (!imgNames.empty()) {
    const auto fileName = SafeFileName(imgNames.front());
    const std::filesystem::path path =
        std::filesystem::path(IMGS_FOLDER) / fileName.value_or(std::string());
    // The first missing file, or unusable name, hands over all remaining names, including later
    // ones that are on disk. `num` stays the full length so that the indices continue correctly.
    if (!fileName || !files.Exists(path)) {
      StartTask(LoadAndSaveImgFromNet(std::move(imgNames), num, callback));
      return;
    }
    imgNames.erase(imgNames.begin());
    const int index = num - static_cast<int>(imgNames.size()) - 1;
    std::optional<std::vector<std::uint8_t>> bytes = files.ReadBytes(path);
    if (!bytes) {
      // An existing file that cannot be read is reported inside this very call, so the caller must
      // be ready for a callback before the function returns.
      callback(nullptr, index);
      continue;
    }
    StartTask(DecodeCachedIcon(std::move(*bytes), *fileName, index, callback));
  }
}

engine::TimedTask MoreGamesSever::DecodeCachedIcon(std::vector<std::uint8_t> bytes,
                                                   std::string fileName, int index,
                                                   ImgCallback callback) {
  // Decoded on the worker, in the order asked for; the callback comes when the picture is ready.
  auto decode = GetEngine().Get<engine::ImageDecoder>().Decode(std::move(bytes), IconFit(false));
  co_await decode;
  if (!decode->Picture()) {
    engine::Log::Warning("MoreGamesSever: the cached icon " + fileName +
                         " is not a usable picture: " + decode->Error());
  }
  callback(decode->Picture(), index);
}

engine::ImageFit MoreGamesSever::IconFit(bool encodePng) {
  return engine::ImageFit{.maxPixelBytes = ICON_MAX_PIXEL_BYTES,
                          .width = IMG_WIDTH,
                          .height = IMG_HEIGHT,
                          .encodePng = encodePng};
}

void MoreGamesSever::ForgetVideo(const std::string& path) {
  const auto videoName = VideoFileName(path);
  if (!videoName)
    return;
  engine::Log::Warning("MoreGamesSever: the video " + *videoName +
                       " does not play; it will be fetched again");
  NoteUnless(GetSettings().SetInt(*videoName, 0), "the video " + *videoName + " is not unmarked");
  NoteUnless(GetFiles().DeleteFile(std::filesystem::path(VIDEOS_FOLDER) / *videoName),
             "the video " + *videoName + " is not removed");
}

// A request made while another runs is dropped, not queued. With isNew false the previous choice
// is repeated, so a view can show what was prepared for it: MoreGamesVideo asks with false when it
// appears and with true when it goes, to have another video ready next time.
void MoreGamesSever::LoadVideo(bool isNew) {
  // An inactive client could not run the task, and the flag would never clear.
  if (isVideoLoading || videoList.empty() || !IsActiveAndEnabled())
    return;
  isVideoLoading = true;
  if (isNew)
    videoNum = GetRandom().Range(0, static_cast<int>(videoList.size()));
  const GameItem& item = videoList[static_cast<std::size_t>(videoNum)];
  StartTask(DownOrLoadVideo(item.videoURL.value_or(std::string()), item.id));
}

engine::TimedTask MoreGamesSever::DownOrLoadVideo(std::string videoURL, std::string id) {
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{isVideoLoading};
  const auto videoName = VideoFileName(videoURL);
  if (!videoName) {
    engine::Log::Warning("MoreGamesSever: a video address has no usable file name");
    co_return;
  }
  engine::Files& files = GetFiles();
  engine::SettingsStore& settings = GetSettings();
  const std::filesystem::path relative = std::filesystem::path(VIDEOS_FOLDER) / *videoName;
  const std::string path = (files.Root() / relative).string();
  if (!files.Exists(relative)) {
    NoteUnless(settings.SetInt(*videoName, 0), "the video " + *videoName + " is not unmarked");
  } else if (settings.GetInt(*videoName, 0) == 1) {
    loadVideoCompletedEvent.Invoke(path, id);
    co_return;
  } else {
    NoteUnless(files.DeleteFile(relative),
               "the part of the video " + *videoName + " is not removed");
  }
  // The download and its temporary file go into the folder only as the data directory's rules
  // allow: a folder that is a link out of it is refused (and logged) there, and nothing is fetched.
  const std::optional<std::filesystem::path> folder = files.Resolve(VIDEOS_FOLDER);
  if (!folder || !files.IsDirectory(VIDEOS_FOLDER)) {
    engine::Log::Warning("MoreGamesSever: the video " + *videoName +
                         " is not fetched: its folder cannot be used");
    co_return;
  }
  const std::string address = AddressOf(videoURL, false);
  auto request = GetEngine().Get<engine::Http>().GetFile(address, *folder, *videoName,
                                                         OptionsFor(address, MAX_VIDEO_BYTES));
  co_await request;
  if (!request->Succeeded()) {
    engine::Log::Warning("MoreGamesSever: the video " + *videoName +
                         " did not download: " + request->Error());
    co_return;
  }
  NoteUnless(settings.SetInt(*videoName, 1),
             "that the video " + *videoName + " is complete is not in the settings file yet");
  loadVideoCompletedEvent.Invoke(path, id);
}

ENGINE_FIELDS_OF(MoreGamesSever)

}  // namespace game
