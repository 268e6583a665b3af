#pragma once
// HttpRequest: one GET made through the Http module, and its result once it is done.
//
// The caller owns the request through the std::shared_ptr that Http returns; the module keeps no
// reference of its own. Dropping the last reference while the transfer runs cancels it: the
// connection is closed, a partly written file is closed and removed, and nothing is delivered.
// A TimedTask may `co_await` the pointer; it resumes in the first frame where IsDone() is true.
// Results are only meaningful once IsDone() is true.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class Http;

// What becomes of the response body.
enum class HttpResponseKind {
  Text,   // kept in memory as bytes, read with Text()
  Image,  // decoded into a readable texture, read with Image()
  File,   // streamed into a file, moved into place only when complete
};

// Whether a request may read file:// addresses. Only http and https are allowed otherwise, and
// redirects never lead anywhere but http or https.
enum class FileUrls { Refuse, Allow };

// Limits of one request. Times are in seconds.
struct HttpOptions {
  // Time allowed to establish the connection, including the TLS handshake.
  double connectTimeoutSeconds = 15.0;
  // A transfer that moves fewer than stallBytesPerSecond for stallSeconds is abandoned as
  // stalled. curl counts the stall time in whole seconds; values below one second mean one.
  long stallBytesPerSecond = 1;
  double stallSeconds = 20.0;
  // Time allowed for the whole transfer; 0 places no overall limit.
  double totalTimeoutSeconds = 0.0;
  // The largest body accepted in memory (text and images) and on disk (files), in bytes; a
  // larger response is an error, so a hostile server cannot exhaust memory or the disk.
  std::uint64_t maxMemoryBytes = std::uint64_t{32} << 20;
  std::uint64_t maxFileBytes = std::uint64_t{1} << 30;
  // The most bytes of the body taken in one frame (one Update), from the network or from a local
  // file alike, so a large body is spread over frames instead of stalling one. A network transfer
  // over it is paused until the next frame (its stall time does not run meanwhile).
  std::size_t maxBytesPerFrame = std::size_t{1} << 20;
  FileUrls fileUrls = FileUrls::Refuse;
  // Sent as the User-Agent header ("Name/version", as the program calls itself); none when
  // empty. Read while the request starts, so it need only outlive the call that makes it. A view,
  // so the options stay trivially destructible: GCC 12 destroys a default argument's temporary
  // wrongly inside a co_await expression (`co_await http.GetText(url)`).
  std::string_view userAgent;
};

class HttpRequest {
 public:
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // True once the transfer has finished, failed or was cancelled by the module's shutdown.
  bool IsDone() const { return done_; }
  // True when done without error: a 2xx status (or a file:// read that completed), the whole
  // body received, and the image decoded or the file moved into place.
  bool Succeeded() const { return done_ && error_.empty(); }
  // The HTTP status of the final response; 0 when none arrived and for file:// addresses.
  long StatusCode() const { return statusCode_; }
  // Why the request failed, in plain words; empty on success.
  const std::string& Error() const { return error_; }

  HttpResponseKind Kind() const { return kind_; }
  const std::string& Url() const { return url_; }
  // The body of a successful Text request.
  const std::string& Text() const { return text_; }
  // The picture of a successful Image request, or nullptr.
  const std::shared_ptr<Texture>& Image() const { return image_; }
  // Where a File request puts its file. The file exists there only after success.
  const std::filesystem::path& FilePath() const { return filePath_; }

 private:
  friend class Http;
  HttpRequest(Http& http, HttpResponseKind kind, std::string url);

  Http* http_;
  HttpResponseKind kind_;
  std::string url_;
  bool done_ = false;
  long statusCode_ = 0;
  std::string error_;
  std::string text_;
  std::shared_ptr<Texture> image_;
  std::filesystem::path filePath_;
};

}  // namespace engine
