#pragma once
// Http: the engine's HTTP client, an EngineModule over libcurl's multi interface. Transfers run
// without threads: Update, once per frame after the scripts' Tick, moves every transfer forward
// without blocking and completes the finished ones, so tasks awaiting them resume in the same
// frame's task phase. libcurl is loaded with the first request (CurlLibrary), not at start;
// without it every request fails at once with the reason, which the module logs once. file://
// addresses (allowed only through HttpOptions) are read without curl, in the next Update.
//
// Every request verifies TLS certificates and host names, sends the User-Agent its options name,
// and has a connect time-out and a stall time-out (see HttpOptions). A response with a
// status other than 2xx, a refused or failed connection, a body shorter than its Content-Length,
// a time-out and an oversized body are errors, logged once without the address's query string.
// Redirects are followed only to the same host and port with the same scheme, or to the same host
// upgraded from http to https (at most five); an address whose path has a ".." segment (also
// percent-encoded) is refused without being sent. A body is taken at most
// HttpOptions::maxBytesPerFrame a frame, from the network and from a file alike.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/EngineModule.h"
#include "engine/io/HttpRequest.h"

namespace engine {

class Engine;

class Http : public EngineModule {
 public:
  // Talks through the libcurl the program was built against.
  explicit Http(Engine& engine);
  // Talks through the libcurl in `libraryFile` (a file name the dynamic linker can find).
  Http(Engine& engine, std::string libraryFile);
  ~Http() override;
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // GET `url` and keep the body as text.
  std::shared_ptr<HttpRequest> GetText(std::string url, const HttpOptions& options = {});
  // GET `url` and decode the body as a picture (PNG, JPEG, ...) into a readable texture.
  std::shared_ptr<HttpRequest> GetImage(std::string url, const HttpOptions& options = {});
  // GET `url` and stream the body into `folder`/`fileName`. The body goes to a hidden temporary
  // file in `folder`, renamed over the destination only when the transfer succeeded, and removed
  // otherwise. `fileName` must be a plain name (no folder part, not "." or ".."), so a download
  // never writes outside `folder`; `folder` must exist.
  std::shared_ptr<HttpRequest> GetFile(std::string url, const std::filesystem::path& folder,
                                       const std::string& fileName,
                                       const HttpOptions& options = {});

  void Update() override;

  // Transfers currently in flight.
  std::size_t ActiveCount() const;

 private:
  friend class HttpRequest;
  struct Impl;

  // True when `request` can be made (on the desktop libcurl is loaded with the first request to a
  // server; a local file needs none); otherwise ends `request` as failed with the reason.
  bool Ready(HttpRequest& request);
  // `url` as it may appear in the log: without what may carry credentials or tokens.
  std::string Loggable(const std::string& url) const;
  std::shared_ptr<HttpRequest> Start(std::shared_ptr<HttpRequest> request,
                                     const HttpOptions& options);
  void Cancel(HttpRequest& request);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
