#include "engine/io/Http.h"

#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/ImageCodec.h"

namespace engine {

namespace {

constexpr const char* USER_AGENT = "BossDash/" BOSSDASH_VERSION;
constexpr long MAX_REDIRECTS = 5;

// The address as it may appear in the log: scheme, host, port and path, without user
// information, query or fragment, which may carry credentials or tokens.
std::string LoggableUrl(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string out = "<unreadable address>";
  if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    auto part = [parsed](CURLUPart which) {
      char* value = nullptr;
      std::string text;
      if (curl_url_get(parsed, which, &value, 0) == CURLUE_OK && value)
        text = value;
      curl_free(value);
      return text;
    };
    const std::string port = part(CURLUPART_PORT);
    out = part(CURLUPART_SCHEME) + "://" + part(CURLUPART_HOST) + (port.empty() ? "" : ":" + port) +
          part(CURLUPART_PATH);
  }
  curl_url_cleanup(parsed);
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The host of `address` in lower case, `address` read relative to `base` when `base` is given
// (as a Location header is); empty when it has none or cannot be read.
std::string HostOf(const char* address, const char* base = nullptr) {
  CURLU* parsed = curl_url();
  std::string host;
  if (parsed && (!base || curl_url_set(parsed, CURLUPART_URL, base, 0) == CURLUE_OK) &&
      curl_url_set(parsed, CURLUPART_URL, address, 0) == CURLUE_OK) {
    char* value = nullptr;
    if (curl_url_get(parsed, CURLUPART_HOST, &value, 0) == CURLUE_OK && value)
      host = Lower(value);
    curl_free(value);
  }
  curl_url_cleanup(parsed);
  return host;
}

// True when the path of `url`, as written, has a ".." segment, also a percent-encoded one (the
// server would decode it). Such a path climbs out of the folder it names on the server, and
// servers differ in how they take it, so it is never sent.
bool ClimbsUp(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string path;
  if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(),
                             CURLU_PATH_AS_IS | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* value = nullptr;
    if (curl_url_get(parsed, CURLUPART_PATH, &value, CURLU_URLDECODE) == CURLUE_OK && value)
      path = value;
    curl_free(value);
  } else {
    path = url;  // unreadable: judged as it stands
  }
  curl_url_cleanup(parsed);
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos)
      end = path.size();
    if (path.compare(start, end - start, "..") == 0)
      return true;
    start = end + 1;
  }
  return false;
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      Log::Error("HTTP: curl could not be initialised");
    }
  });
}

// One transfer in flight: the curl handle, where its body goes, and what went wrong so far.
struct Transfer {
  HttpRequest* request = nullptr;
  CURL* easy = nullptr;
  std::uint64_t limit = 0;
  std::uint64_t received = 0;
  std::string body;
  std::FILE* file = nullptr;
  std::filesystem::path tempPath;
  bool statusChecked = false;
  bool badStatus = false;
  bool overLimit = false;
  bool writeFailed = false;
  // The host the request was made to; a redirect may lead only there.
  std::string host;
  bool otherHost = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy)
      curl_easy_cleanup(easy);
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

bool IsHttpScheme(CURL* easy) {
  const char* scheme = nullptr;
  curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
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

long StatusOf(CURL* easy) {
  long code = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* context) {
  Transfer& t = *static_cast<Transfer*>(context);
  const std::size_t n = size * count;
  if (!t.statusChecked) {
    t.statusChecked = true;
    // An error page is not worth receiving: stop at its first bytes.
    const long status = StatusOf(t.easy);
    if (IsHttpScheme(t.easy) && (status < 200 || status > 299)) {
      t.badStatus = true;
      return 0;
    }
  }
  if (n > t.limit - t.received) {
    t.overLimit = true;
    return 0;
  }
  t.received += n;
  if (t.file) {
    if (std::fwrite(data, 1, n, t.file) != n) {
      t.writeFailed = true;
      return 0;
    }
  } else {
    t.body.append(data, n);
  }
  return n;
}

// Watches the headers of every response for a redirect's Location: one that leads to another host
// ends the transfer before curl follows it, so nothing from that host is received or saved.
std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* context) {
  Transfer& t = *static_cast<Transfer*>(context);
  const std::size_t n = size * count;
  const long status = StatusOf(t.easy);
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
  curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &current);
  if (HostOf(std::string(line).c_str(), current) != t.host) {
    t.otherHost = true;
    return 0;
  }
  return n;
}

}  // namespace

struct Http::Impl {
  CURLM* multi = nullptr;
  std::unordered_map<HttpRequest*, std::unique_ptr<Transfer>> transfers;
};

Http::Http(Engine&) : impl_(std::make_unique<Impl>()) {
  InitCurlOnce();
  impl_->multi = curl_multi_init();
  if (!impl_->multi)
    Log::Error("HTTP: curl multi handle could not be created");
}

Http::~Http() {
  // Requests may outlive the module; they end as cancelled and stop referring to it.
  for (auto& [request, transfer] : impl_->transfers) {
    if (impl_->multi)
      curl_multi_remove_handle(impl_->multi, transfer->easy);
    request->http_ = nullptr;
    request->done_ = true;
    request->error_ = "cancelled: the HTTP client shut down";
  }
  impl_->transfers.clear();
  if (impl_->multi)
    curl_multi_cleanup(impl_->multi);
}

std::size_t Http::ActiveCount() const {
  return impl_->transfers.size();
}

std::shared_ptr<HttpRequest> Http::GetText(std::string url, const HttpOptions& options) {
  return Start(
      std::shared_ptr<HttpRequest>(new HttpRequest(*this, HttpResponseKind::Text, std::move(url))),
      options);
}

std::shared_ptr<HttpRequest> Http::GetImage(std::string url, const HttpOptions& options) {
  return Start(
      std::shared_ptr<HttpRequest>(new HttpRequest(*this, HttpResponseKind::Image, std::move(url))),
      options);
}

std::shared_ptr<HttpRequest> Http::GetFile(std::string url, const std::filesystem::path& folder,
                                           const std::string& fileName,
                                           const HttpOptions& options) {
  auto request =
      std::shared_ptr<HttpRequest>(new HttpRequest(*this, HttpResponseKind::File, std::move(url)));
  if (!IsPlainFileName(fileName)) {
    request->done_ = true;
    request->error_ = "refused: \"" + fileName + "\" is not a plain file name";
    Log::Warning("HTTP GET " + LoggableUrl(request->url_) + " " + request->error_);
    return request;
  }
  request->filePath_ = folder / fileName;
  return Start(std::move(request), options);
}

std::shared_ptr<HttpRequest> Http::Start(std::shared_ptr<HttpRequest> request,
                                         const HttpOptions& options) {
  HttpRequest& r = *request;
  auto fail = [&r](std::string why) {
    r.done_ = true;
    r.error_ = std::move(why);
    Log::Warning("HTTP GET " + LoggableUrl(r.url_) + " failed: " + r.error_);
  };

  if (ClimbsUp(r.url_)) {
    fail("refused: the path has a \"..\" segment");
    return request;
  }
  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.request = &r;
  t.host = HostOf(r.url_.c_str());
  t.easy = curl_easy_init();
  if (!impl_->multi || !t.easy) {
    fail("the HTTP client is not available");
    return request;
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

  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url_.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, ReadHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_USERAGENT, USER_AGENT);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR,
                   options.fileUrls == FileUrls::Allow ? "http,https,file" : "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(std::max(1.0, options.connectTimeoutSeconds * 1000.0)));
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, options.stallBytesPerSecond));
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                   static_cast<long>(std::max(1.0, std::ceil(options.stallSeconds))));
  if (options.totalTimeoutSeconds > 0.0) {
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max(1.0, options.totalTimeoutSeconds * 1000.0)));
  }
  // A declared length over the limit is refused before any of the body is read.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit));

  const CURLMcode added = curl_multi_add_handle(impl_->multi, e);
  if (added != CURLM_OK) {
    fail(std::string("cannot start: ") + curl_multi_strerror(added));
    return request;
  }
  impl_->transfers.emplace(&r, std::move(transfer));
  return request;
}

namespace {

// Judges a finished transfer: the error in plain words, or an empty text when it succeeded.
std::string Judge(Transfer& t, CURLcode result) {
  const long status = StatusOf(t.easy);
  const bool http = IsHttpScheme(t.easy);
  if (t.otherHost) {
    return "refused: a redirect leads to another host";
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
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    return "the body was cut short: received " + std::to_string(t.received) + " of " +
           std::to_string(expected) + " bytes";
  }
  if (result != CURLE_OK) {
    std::string why = curl_easy_strerror(result);
    if (t.errorBuffer[0] != '\0')
      why += " (" + std::string(t.errorBuffer) + ")";
    return why;
  }
  return {};
}

}  // namespace

void Http::Update() {
  if (!impl_->multi || impl_->transfers.empty())
    return;
  int running = 0;
  int ready = 0;
  curl_multi_poll(impl_->multi, nullptr, 0, 0, &ready);
  const CURLMcode performed = curl_multi_perform(impl_->multi, &running);
  if (performed != CURLM_OK) {
    Log::Error(std::string("HTTP: transfers could not advance: ") + curl_multi_strerror(performed));
  }

  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE)
      continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
    if (!t)
      continue;
    const CURLcode result = message->data.result;
    curl_multi_remove_handle(impl_->multi, message->easy_handle);

    HttpRequest& r = *t->request;
    r.statusCode_ = StatusOf(t->easy);
    std::string error = Judge(*t, result);
    if (error.empty()) {
      switch (r.kind_) {
        case HttpResponseKind::Text:
          r.text_ = std::move(t->body);
          break;
        case HttpResponseKind::Image: {
          // The decoder's reason joins the request's own log line rather than adding one.
          std::string why;
          const auto* bytes = reinterpret_cast<const std::uint8_t*>(t->body.data());
          r.image_ = ImageCodec::Decode(std::span<const std::uint8_t>(bytes, t->body.size()), &why);
          if (!r.image_)
            error = "the body is not a readable image: " + why;
          break;
        }
        case HttpResponseKind::File: {
          const bool closed = std::fclose(t->file) == 0;
          t->file = nullptr;
          std::error_code ec;
          if (closed)
            std::filesystem::rename(t->tempPath, r.filePath_, ec);
          if (!closed || ec) {
            error = "cannot move the file into place as " + r.filePath_.filename().string();
          } else {
            t->tempPath.clear();
          }
          break;
        }
      }
    }
    // Whatever failed, the partial file goes; after success there is none left to remove.
    t->DiscardFile();
    r.error_ = std::move(error);
    r.done_ = true;
    if (!r.error_.empty()) {
      r.text_.clear();
      Log::Warning("HTTP GET " + LoggableUrl(r.url_) + " failed: " + r.error_);
    }
    impl_->transfers.erase(&r);
  }
}

void Http::Cancel(HttpRequest& request) {
  auto it = impl_->transfers.find(&request);
  if (it == impl_->transfers.end())
    return;
  if (impl_->multi)
    curl_multi_remove_handle(impl_->multi, it->second->easy);
  Log::Info("HTTP GET " + LoggableUrl(request.url_) + " cancelled");
  // The transfer's destructor closes the connection handle and removes the partial file.
  impl_->transfers.erase(it);
}

}  // namespace engine
