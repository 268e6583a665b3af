#include "engine/io/Http.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/CurlLibrary.h"
#include "engine/io/HttpAddress.h"
#include "engine/io/HttpFileUrl.h"
#include "engine/io/ImageCodec.h"

namespace engine {

namespace {

constexpr long MAX_REDIRECTS = 5;
// A local file is read in pieces of this size, each checked against the request's limits.
constexpr std::size_t LOCAL_READ_BYTES = 64 * 1024;

// The address as it may appear in the log: scheme, host, port and path, without user
// information, query or fragment, which may carry credentials or tokens. File addresses are read
// without curl, which may not be loaded.
std::string LoggableUrl(const CurlLibrary* library, const std::string& url) {
  if (HttpFileUrl::Is(url))
    return HttpFileUrl::Loggable(url);
  if (!library)
    return "<unreadable address>";
  const CurlLibrary& curl = *library;
  CURLU* parsed = curl.curl_url();
  std::string out = "<unreadable address>";
  if (parsed && curl.curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    auto part = [&curl, parsed](CURLUPart which) {
      char* value = nullptr;
      std::string text;
      if (curl.curl_url_get(parsed, which, &value, 0) == CURLUE_OK && value)
        text = value;
      curl.curl_free(value);
      return text;
    };
    const std::string port = part(CURLUPART_PORT);
    out = part(CURLUPART_SCHEME) + "://" + part(CURLUPART_HOST) + (port.empty() ? "" : ":" + port) +
          part(CURLUPART_PATH);
  }
  curl.curl_url_cleanup(parsed);
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Where an address leads: its scheme and host in lower case and its port (the scheme's default
// when none is written). All empty when it cannot be read.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  bool operator==(const Origin&) const = default;
};

// The origin of `address`, read relative to `base` when `base` is given (as a Location header is).
Origin OriginOf(const CurlLibrary& curl, const char* address, const char* base = nullptr) {
  CURLU* parsed = curl.curl_url();
  Origin origin;
  if (parsed && (!base || curl.curl_url_set(parsed, CURLUPART_URL, base, 0) == CURLUE_OK) &&
      curl.curl_url_set(parsed, CURLUPART_URL, address, 0) == CURLUE_OK) {
    auto part = [&curl, parsed](CURLUPart which, unsigned flags) {
      char* value = nullptr;
      std::string text;
      if (curl.curl_url_get(parsed, which, &value, flags) == CURLUE_OK && value)
        text = Lower(value);
      curl.curl_free(value);
      return text;
    };
    origin = {part(CURLUPART_SCHEME, 0), part(CURLUPART_HOST, 0),
              part(CURLUPART_PORT, CURLU_DEFAULT_PORT)};
  }
  curl.curl_url_cleanup(parsed);
  return origin;
}

// A redirect may lead only where the request was made: the same scheme, host and port, or the
// same host over https (on https's own port or the request's), which only makes it safer. Another
// port of the same host is another server.
bool MayRedirect(const Origin& from, const Origin& to) {
  if (from.host.empty() || to.host != from.host)
    return false;
  if (to == from)
    return true;
  return from.scheme == "http" && to.scheme == "https" &&
         (to.port == "443" || to.port == from.port);
}

bool ClimbsUp(const CurlLibrary& curl, const std::string& url) {
  CURLU* parsed = curl.curl_url();
  std::string path;
  if (parsed && curl.curl_url_set(parsed, CURLUPART_URL, url.c_str(),
                                  CURLU_PATH_AS_IS | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* value = nullptr;
    if (curl.curl_url_get(parsed, CURLUPART_PATH, &value, CURLU_URLDECODE) == CURLUE_OK && value)
      path = value;
    curl.curl_free(value);
  } else {
    path = url;  // unreadable: judged as it stands
  }
  curl.curl_url_cleanup(parsed);
  return HasClimbingSegment(path);
}

// One transfer in flight: the curl handle (none for a local file, read in the next Update), where
// its body goes, and what went wrong so far.
struct Transfer {
  const CurlLibrary* curl = nullptr;
  HttpRequest* request = nullptr;
  CURL* easy = nullptr;
  std::filesystem::path source;
  std::FILE* in = nullptr;  // the local file being read, once opened
  std::uint64_t limit = 0;
  std::uint64_t received = 0;
  // The body's bytes taken in this frame, and the most it may take.
  std::size_t frameBytes = 0;
  std::size_t maxBytesPerFrame = 0;
  bool paused = false;
  std::string body;
  std::FILE* file = nullptr;
  std::filesystem::path tempPath;
  bool statusChecked = false;
  bool badStatus = false;
  bool overLimit = false;
  bool writeFailed = false;
  // Where the request was made to; a redirect may lead only there (MayRedirect).
  Origin origin;
  bool otherHost = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy)
      curl->curl_easy_cleanup(easy);
    if (in)
      std::fclose(in);
    DiscardFile();
  }

  // Closes and deletes the partial file, so nothing that looks complete is left behind.
  void DiscardFile() {
    if (file)
      std::fclose(file);
    file = nullptr;
    if (!tempPath.empty()) {
      std::error_code ignored;
      std::filesystem::remove(tempPath, ignored);
      tempPath.clear();
    }
  }
};

bool IsHttpScheme(const CurlLibrary& curl, CURL* easy) {
  const char* scheme = nullptr;
  curl.curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
  if (!scheme)
    return false;
  const std::string_view s(scheme);
  auto equals = [s](std::string_view other) {
    return s.size() == other.size() &&
           std::equal(s.begin(), s.end(), other.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  };
  return equals("http") || equals("https");
}

long StatusOf(const CurlLibrary& curl, CURL* easy) {
  long code = 0;
  curl.curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

// Takes the next piece of a body within the transfer's limit; false when it must stop.
bool Accept(Transfer& t, const char* data, std::size_t n) {
  if (n > t.limit - t.received) {
    t.overLimit = true;
    return false;
  }
  t.received += n;
  if (t.file) {
    if (std::fwrite(data, 1, n, t.file) != n) {
      t.writeFailed = true;
      return false;
    }
  } else {
    t.body.append(data, n);
  }
  return true;
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* context) {
  Transfer& t = *static_cast<Transfer*>(context);
  const std::size_t n = size * count;
  if (!t.statusChecked) {
    t.statusChecked = true;
    // An error page is not worth receiving: stop at its first bytes.
    const long status = StatusOf(*t.curl, t.easy);
    if (IsHttpScheme(*t.curl, t.easy) && (status < 200 || status > 299)) {
      t.badStatus = true;
      return 0;
    }
  }
  // Past this frame's share the transfer waits for the next frame; curl keeps the piece and
  // hands it over again when the transfer goes on.
  if (t.frameBytes > 0 && n > t.maxBytesPerFrame - std::min(t.frameBytes, t.maxBytesPerFrame)) {
    t.paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  t.frameBytes += n;
  return Accept(t, data, n) ? n : 0;
}

// Watches the headers of every response for a redirect's Location: one that leads to another
// host, port or scheme ends the transfer before curl follows it, so nothing from there is
// received or saved.
std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* context) {
  Transfer& t = *static_cast<Transfer*>(context);
  const std::size_t n = size * count;
  const long status = StatusOf(*t.curl, t.easy);
  std::string_view line(data, n);
  constexpr std::string_view LOCATION = "location:";
  if (status < 300 || status > 399 || line.size() <= LOCATION.size() ||
      Lower(std::string(line.substr(0, LOCATION.size()))) != LOCATION) {
    return n;
  }
  line.remove_prefix(LOCATION.size());
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
    line.remove_prefix(1);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
    line.remove_suffix(1);
  const char* current = nullptr;
  t.curl->curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &current);
  if (!MayRedirect(t.origin, OriginOf(*t.curl, std::string(line).c_str(), current))) {
    t.otherHost = true;
    return 0;
  }
  return n;
}

}  // namespace

struct Http::Impl {
  std::string libraryFile;
  // The library and the multi handle, made for the first request: nullptr before it, and for
  // good when either could not be made (the reason in `unavailable`).
  bool loadTried = false;
  const CurlLibrary* curl = nullptr;
  CURLM* multi = nullptr;
  std::string unavailable;
  std::unordered_map<HttpRequest*, std::unique_ptr<Transfer>> transfers;

  // The library, loaded on the first call; nullptr when there is none, which logs one error line
  // on the first call only.
  const CurlLibrary* Client() {
    if (loadTried)
      return curl;
    loadTried = true;
    std::string error;
    const CurlLibrary* loaded = CurlLibrary::Load(libraryFile, error);
    CURLM* handle = loaded ? loaded->curl_multi_init() : nullptr;
    if (loaded && !handle)
      error = "curl could not make a multi handle";
    if (!handle) {
      unavailable = "the HTTP client is not available: " + error;
      Log::Error("HTTP: no client, every request fails: " + error);
      return nullptr;
    }
    curl = loaded;
    multi = handle;
    return curl;
  }
};

Http::Http(Engine& engine) : Http(engine, CurlLibrary::INSTALLED_FILE) {}

Http::Http(Engine&, std::string libraryFile) : impl_(std::make_unique<Impl>()) {
  impl_->libraryFile = std::move(libraryFile);
}

Http::~Http() {
  // Requests may outlive the module; they end as cancelled and stop referring to it.
  for (auto& [request, transfer] : impl_->transfers) {
    if (transfer->easy)
      impl_->curl->curl_multi_remove_handle(impl_->multi, transfer->easy);
    request->http_ = nullptr;
    request->done_ = true;
    request->error_ = "cancelled: the HTTP client shut down";
  }
  impl_->transfers.clear();
  if (impl_->multi)
    impl_->curl->curl_multi_cleanup(impl_->multi);
}

std::size_t Http::ActiveCount() const {
  return impl_->transfers.size();
}

bool Http::Ready(HttpRequest& request) {
  // A local file is read without curl (HttpFileUrl), so only other addresses need the library.
  if (HttpFileUrl::Is(request.url_) || impl_->Client())
    return true;
  // The module said why when it found no client; every request repeating it would drown the log.
  request.done_ = true;
  request.error_ = impl_->unavailable;
  return false;
}

std::string Http::Loggable(const std::string& url) const {
  return LoggableUrl(impl_->curl, url);
}

std::shared_ptr<HttpRequest> Http::Start(std::shared_ptr<HttpRequest> request,
                                         const HttpOptions& options) {
  HttpRequest& r = *request;
  if (!Ready(r))
    return request;
  const bool local = HttpFileUrl::Is(r.url_);
  const CurlLibrary* library = local ? nullptr : impl_->curl;
  auto fail = [library, &r](std::string why) {
    r.done_ = true;
    r.error_ = std::move(why);
    Log::Warning("HTTP GET " + LoggableUrl(library, r.url_) + " failed: " + r.error_);
  };

  std::filesystem::path source;
  if (local) {
    if (options.fileUrls != FileUrls::Allow) {
      fail("refused: this request may not read file addresses");
      return request;
    }
    std::string why;
    std::optional<std::filesystem::path> path = HttpFileUrl::LocalPath(r.url_, why);
    if (!path) {
      fail(why);
      return request;
    }
    source = std::move(*path);
  }
  if (local ? HasClimbingSegment(source.string()) : ClimbsUp(*library, r.url_)) {
    fail("refused: the path has a \"..\" segment");
    return request;
  }
  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.curl = library;
  t.request = &r;
  t.source = std::move(source);
  t.maxBytesPerFrame = std::max<std::size_t>(1, options.maxBytesPerFrame);
  if (!local) {
    t.origin = OriginOf(*library, r.url_.c_str());
    t.easy = library->curl_easy_init();
    if (!t.easy) {
      fail("curl could not make a transfer handle");
      return request;
    }
  }
  if (r.kind_ == HttpResponseKind::File) {
    t.limit = options.maxFileBytes;
    // The temporary file sits beside the destination so the final rename stays on one file
    // system and cannot leave the destination folder.
    std::string pattern =
        (r.filePath_.parent_path() / ("." + r.filePath_.filename().string() + ".part-XXXXXX"))
            .string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
      fail("cannot create a file in the folder of " + r.filePath_.filename().string());
      return request;
    }
    t.tempPath = name.data();
    t.file = fdopen(fd, "wb");
    if (!t.file) {
      close(fd);
      t.DiscardFile();
      fail("cannot open a file for " + r.filePath_.filename().string());
      return request;
    }
  } else {
    t.limit = options.maxMemoryBytes;
  }
  if (local) {
    // Read in the next Update, as a transfer would finish there.
    impl_->transfers.emplace(&r, std::move(transfer));
    return request;
  }

  const CurlLibrary& curl = *library;
  CURL* e = t.easy;
  curl.curl_easy_setopt(e, CURLOPT_URL, r.url_.c_str());
  curl.curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl.curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl.curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
  curl.curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl.curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, ReadHeader);
  curl.curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  if (!options.userAgent.empty())
    curl.curl_easy_setopt(e, CURLOPT_USERAGENT, std::string(options.userAgent).c_str());
  curl.curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl.curl_easy_setopt(e, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
  curl.curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR,
                        options.fileUrls == FileUrls::Allow ? "http,https,file" : "http,https");
  curl.curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                        static_cast<long>(std::max(1.0, options.connectTimeoutSeconds * 1000.0)));
  curl.curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, options.stallBytesPerSecond));
  curl.curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                        static_cast<long>(std::max(1.0, std::ceil(options.stallSeconds))));
  if (options.totalTimeoutSeconds > 0.0) {
    curl.curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                          static_cast<long>(std::max(1.0, options.totalTimeoutSeconds * 1000.0)));
  }
  // A declared length over the limit is refused before any of the body is read.
  curl.curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit));

  const CURLMcode added = curl.curl_multi_add_handle(impl_->multi, e);
  if (added != CURLM_OK) {
    fail(std::string("cannot start: ") + curl.curl_multi_strerror(added));
    return request;
  }
  impl_->transfers.emplace(&r, std::move(transfer));
  return request;
}

namespace {

// Judges a finished transfer: the error in plain words, or an empty text when it succeeded.
std::string Judge(Transfer& t, CURLcode result) {
  const CurlLibrary& curl = *t.curl;
  const long status = StatusOf(curl, t.easy);
  const bool http = IsHttpScheme(curl, t.easy);
  if (t.otherHost) {
    return "refused: a redirect leads to another host, port or scheme";
  }
  if (t.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
    return "the response is larger than " + std::to_string(t.limit) + " bytes";
  }
  if (t.badStatus || (result == CURLE_OK && http && (status < 200 || status > 299))) {
    return "HTTP status " + std::to_string(status);
  }
  if (t.writeFailed)
    return "cannot write the file";
  if (result == CURLE_PARTIAL_FILE) {
    curl_off_t expected = -1;
    curl.curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    return "the body was cut short: received " + std::to_string(t.received) + " of " +
           std::to_string(expected) + " bytes";
  }
  if (result != CURLE_OK) {
    std::string why = curl.curl_easy_strerror(result);
    if (t.errorBuffer[0] != '\0')
      why += " (" + std::string(t.errorBuffer) + ")";
    return why;
  }
  return {};
}

// Reads this frame's share of a local file into the transfer, within its limits. Nothing when
// more is left for later frames; else the error in plain words, or an empty text when the whole
// file arrived.
std::optional<std::string> ReadLocal(Transfer& t) {
  const std::string name = t.source.filename().string();
  if (!t.in) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(t.source, ec))
      return "there is no file " + name;
    t.in = std::fopen(t.source.c_str(), "rb");
    if (!t.in)
      return "cannot open the file " + name;
  }
  std::vector<char> piece(std::min(LOCAL_READ_BYTES, t.maxBytesPerFrame));
  std::size_t frameBytes = 0;
  bool accepted = true;
  std::size_t n = 0;
  while (accepted && frameBytes < t.maxBytesPerFrame &&
         (n = std::fread(piece.data(), 1, std::min(piece.size(), t.maxBytesPerFrame - frameBytes),
                         t.in)) > 0) {
    frameBytes += n;
    accepted = Accept(t, piece.data(), n);
  }
  if (t.overLimit)
    return "the response is larger than " + std::to_string(t.limit) + " bytes";
  if (t.writeFailed)
    return "cannot write the file";
  if (std::ferror(t.in))
    return "cannot read the file " + name;
  if (!std::feof(t.in))
    return std::nullopt;
  return std::string();
}

}  // namespace

void Http::Update() {
  if (impl_->transfers.empty())
    return;
  // Ends a transfer's request: the text kept, the picture decoded or the file moved into place
  // when the body arrived whole (`error` empty), and a failure logged.
  auto complete = [this](Transfer& t, std::string error) {
    HttpRequest& r = *t.request;
    if (error.empty()) {
      switch (r.kind_) {
        case HttpResponseKind::Text:
          r.text_ = std::move(t.body);
          break;
        case HttpResponseKind::Image: {
          // The decoder's reason joins the request's own log line rather than adding one.
          std::string why;
          const auto* bytes = reinterpret_cast<const std::uint8_t*>(t.body.data());
          r.image_ = ImageCodec::Decode(std::span<const std::uint8_t>(bytes, t.body.size()), &why);
          if (!r.image_)
            error = "the body is not a readable image: " + why;
          break;
        }
        case HttpResponseKind::File: {
          const bool closed = std::fclose(t.file) == 0;
          t.file = nullptr;
          std::error_code ec;
          if (closed)
            std::filesystem::rename(t.tempPath, r.filePath_, ec);
          if (!closed || ec) {
            error = "cannot move the file into place as " + r.filePath_.filename().string();
          } else {
            t.tempPath.clear();
          }
          break;
        }
      }
    }
    // Whatever failed, the partial file goes; after success there is none left to remove.
    t.DiscardFile();
    r.error_ = std::move(error);
    r.done_ = true;
    if (!r.error_.empty()) {
      r.text_.clear();
      Log::Warning("HTTP GET " + LoggableUrl(t.curl, r.url_) + " failed: " + r.error_);
    }
    impl_->transfers.erase(&r);
  };

  std::vector<Transfer*> local;
  for (auto& [request, transfer] : impl_->transfers) {
    if (!transfer->easy)
      local.push_back(transfer.get());
  }
  for (Transfer* t : local) {
    if (std::optional<std::string> result = ReadLocal(*t))
      complete(*t, std::move(*result));
  }
  if (!impl_->multi || impl_->transfers.empty())
    return;

  const CurlLibrary& curl = *impl_->curl;
  // Each transfer takes a new frame's share; those paused at their last share go on (curl may
  // hand over the piece it kept at once, which counts toward this frame).
  std::vector<Transfer*> paused;
  for (auto& [request, transfer] : impl_->transfers) {
    transfer->frameBytes = 0;
    if (transfer->paused)
      paused.push_back(transfer.get());
  }
  for (Transfer* t : paused) {
    t->paused = false;
    curl.curl_easy_pause(t->easy, CURLPAUSE_CONT);
  }
  int running = 0;
  int ready = 0;
  curl.curl_multi_poll(impl_->multi, nullptr, 0, 0, &ready);
  const CURLMcode performed = curl.curl_multi_perform(impl_->multi, &running);
  if (performed != CURLM_OK) {
    Log::Error(std::string("HTTP: transfers could not advance: ") +
               curl.curl_multi_strerror(performed));
  }

  int queued = 0;
  while (CURLMsg* message = curl.curl_multi_info_read(impl_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE)
      continue;
    Transfer* t = nullptr;
    curl.curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
    if (!t)
      continue;
    const CURLcode result = message->data.result;
    curl.curl_multi_remove_handle(impl_->multi, message->easy_handle);
    t->request->statusCode_ = StatusOf(curl, t->easy);
    complete(*t, Judge(*t, result));
  }
}

void Http::Cancel(HttpRequest& request) {
  auto it = impl_->transfers.find(&request);
  if (it == impl_->transfers.end())
    return;
  Transfer& t = *it->second;
  if (t.easy)
    t.curl->curl_multi_remove_handle(impl_->multi, t.easy);
  Log::Info("HTTP GET " + LoggableUrl(t.curl, request.url_) + " cancelled");
  // The transfer's destructor closes the connection handle and removes the partial file.
  impl_->transfers.erase(it);
}

}  // namespace engine
