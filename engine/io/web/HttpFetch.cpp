// Http in a page: the same client over the browser's fetch instead of libcurl, which a page cannot
// load. The rules stay the desktop's: http and https only (an address may also be relative to the
// page, so the default catalogue is the one served beside the game), no ".." segment, a redirect
// only to the same host and port or upgraded to https (fetch follows redirects itself, so its final
// address is judged before the body is used), bodies within their byte limits and taken at most
// maxBytesPerFrame a frame, a file moved into place only when whole. The browser's own time-outs
// stand for the connect and stall ones; the overall one aborts the fetch. Transfers are polled in
// Update: nothing calls into the program from a browser callback.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Http.h"
#include "engine/io/HttpAddress.h"
#include "engine/io/ImageCodec.h"

namespace engine {
namespace {

// Starts fetch number `id`. Its state lives in Module.engineFetches[id] until dropped.
// clang-format off
EM_JS(void, FetchStart, (int id, const char* address, double maxBytes, double timeoutMs), {
  var fetches = Module.engineFetches || (Module.engineFetches = {});
  var state = {done: false, status: 0, error: "", finalUrl: "", body: null};
  fetches[id] = state;
  var controller = new AbortController();
  state.controller = controller;
  var timer = timeoutMs > 0 ? setTimeout(function() { controller.abort(); }, timeoutMs) : 0;
  var requested = new URL(UTF8ToString(address), window.location.href);
  fetch(requested, {signal: controller.signal, credentials: 'same-origin', redirect: 'follow'})
      .then(function(response) {
        state.status = response.status;
        state.finalUrl = response.url || requested.href;
        var final = new URL(state.finalUrl);
        var sameOrigin = final.origin === requested.origin;
        var upgraded = requested.protocol === 'http:' && final.protocol === 'https:' &&
                       final.hostname === requested.hostname &&
                       (final.port === "" || final.port === requested.port);
        if (!sameOrigin && !upgraded)
          throw new Error('refused: a redirect leads to another host, port or scheme');
        if (!response.ok)
          throw new Error('HTTP status ' + response.status);
        var declared = Number(response.headers.get('Content-Length'));
        if (declared > maxBytes)
          throw new Error('the response is larger than ' + maxBytes + ' bytes');
        var reader = response.body.getReader();
        var pieces = [];
        var received = 0;
        function read() {
          return reader.read().then(function(piece) {
            if (piece.done)
              return;
            received += piece.value.length;
            if (received > maxBytes) {
              controller.abort();
              throw new Error('the response is larger than ' + maxBytes + ' bytes');
            }
            pieces.push(piece.value);
            return read();
          });
        }
        return read().then(function() {
          var body = new Uint8Array(received);
          var at = 0;
          pieces.forEach(function(p) { body.set(p, at); at += p.length; });
          state.body = body;
        });
      })
      .catch(function(error) {
        if (!state.error)
          state.error = error.name === 'AbortError' ? 'timed out' : (error.message || String(error));
      })
      .finally(function() {
        clearTimeout(timer);
        state.done = true;
      });
});
// clang-format on

// clang-format off
EM_JS(int, FetchDone, (int id), { return Module.engineFetches[id].done ? 1 : 0; });
// clang-format on
// clang-format off
EM_JS(int, FetchStatus, (int id), { return Module.engineFetches[id].status; });
// clang-format on
// clang-format off
EM_JS(char*, FetchError, (int id), {
  var text = Module.engineFetches[id].error;
  var bytes = lengthBytesUTF8(text) + 1;
  var copy = _malloc(bytes);
  stringToUTF8(text, copy, bytes);
  return copy;
});
// clang-format on
// clang-format off
EM_JS(double, FetchBodySize, (int id), {
  var body = Module.engineFetches[id].body;
  return body ? body.length : 0;
});
// clang-format on
// Copies `count` bytes of the body from `offset` into the program's memory at `into`.
// clang-format off
EM_JS(void, FetchCopy, (int id, double offset, int count, void* into), {
  var body = Module.engineFetches[id].body;
  HEAPU8.set(body.subarray(offset, offset + count), into);
});
// clang-format on
// clang-format off
EM_JS(void, FetchDrop, (int id), {
  var state = Module.engineFetches[id];
  if (state && !state.done)
    state.controller.abort();
  delete Module.engineFetches[id];
});
// clang-format on

// True when the path of `url`, as written, has a ".." segment, also a percent-encoded one: the
// browser would resolve it before sending, and what it names is not what the caller asked for.
bool ClimbsUp(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  if (const std::size_t scheme = path.find("://"); scheme != std::string::npos)
    path = path.substr(std::min(path.size(), path.find('/', scheme + 3)));
  std::string decoded;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && path[i + 1] == '2' &&
        (path[i + 2] == 'e' || path[i + 2] == 'E')) {
      decoded += '.';
      i += 2;
    } else {
      decoded += path[i];
    }
  }
  return HasClimbingSegment(decoded);
}

// http and https addresses, and addresses relative to the page (no scheme at all).
bool IsWebAddress(const std::string& url) {
  const std::size_t colon = url.find(':');
  const std::size_t slash = url.find('/');
  if (colon == std::string::npos || (slash != std::string::npos && slash < colon))
    return true;
  const std::string scheme = url.substr(0, colon);
  return scheme == "http" || scheme == "https";
}

// The address without its query string, which may carry a key or a token.
std::string LoggableAddress(const std::string& url) {
  return url.substr(0, url.find_first_of("?#"));
}

struct Transfer {
  HttpRequest* request = nullptr;
  int id = 0;
  std::uint64_t limit = 0;
  std::size_t maxBytesPerFrame = 0;
  // The body taken so far, for text and images; a file's goes straight to its temporary file.
  std::string body;
  double taken = 0;
  std::filesystem::path tempPath;
  std::ofstream file;
};

}  // namespace

struct Http::Impl {
  int nextId = 1;
  std::unordered_map<HttpRequest*, std::unique_ptr<Transfer>> transfers;
};

Http::Http(Engine& engine) : impl_(std::make_unique<Impl>()) {
  (void)engine;
}

Http::Http(Engine& engine, std::string libraryFile) : Http(engine) {
  (void)libraryFile;
}

Http::~Http() {
  for (auto& [request, transfer] : impl_->transfers) {
    FetchDrop(transfer->id);
    request->done_ = true;
    request->error_ = "cancelled: the HTTP client closed";
  }
}

std::size_t Http::ActiveCount() const {
  return impl_->transfers.size();
}

std::string Http::Loggable(const std::string& url) const {
  return LoggableAddress(url);
}

bool Http::Ready(HttpRequest& request) {
  (void)request;
  return true;
}

std::shared_ptr<HttpRequest> Http::Start(std::shared_ptr<HttpRequest> request,
                                         const HttpOptions& options) {
  HttpRequest& r = *request;
  auto fail = [&r](std::string why) {
    r.done_ = true;
    r.error_ = std::move(why);
    Log::Warning("HTTP GET " + LoggableAddress(r.url_) + " failed: " + r.error_);
  };
  if (!IsWebAddress(r.url_)) {
    fail("refused: a page reads only http and https addresses");
    return request;
  }
  if (ClimbsUp(r.url_)) {
    fail("refused: the path has a \"..\" segment");
    return request;
  }
  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.request = &r;
  t.id = impl_->nextId++;
  t.maxBytesPerFrame = std::max<std::size_t>(1, options.maxBytesPerFrame);
  t.limit = r.kind_ == HttpResponseKind::File ? options.maxFileBytes : options.maxMemoryBytes;
  if (r.kind_ == HttpResponseKind::File) {
    // Beside the destination, so the final rename stays in its folder.
    t.tempPath = r.filePath_.parent_path() /
                 ("." + r.filePath_.filename().string() + ".part-" + std::to_string(t.id));
    t.file.open(t.tempPath, std::ios::binary | std::ios::trunc);
    if (!t.file) {
      fail("cannot create a file in the folder of " + r.filePath_.filename().string());
      return request;
    }
  }
  FetchStart(t.id, r.url_.c_str(), static_cast<double>(t.limit),
             options.totalTimeoutSeconds * 1000.0);
  impl_->transfers.emplace(&r, std::move(transfer));
  return request;
}

void Http::Update() {
  std::vector<Transfer*> finished;
  for (auto& [request, transfer] : impl_->transfers) {
    if (FetchDone(transfer->id))
      finished.push_back(transfer.get());
  }
  for (Transfer* t : finished) {
    HttpRequest& r = *t->request;
    r.statusCode_ = FetchStatus(t->id);
    char* why = FetchError(t->id);
    std::string error = why ? why : "";
    std::free(why);
    const double size = FetchBodySize(t->id);
    // This frame's share of the body; the rest waits for the next frames.
    if (error.empty() && t->taken < size) {
      const auto count = static_cast<int>(
          std::min<double>(size - t->taken, static_cast<double>(t->maxBytesPerFrame)));
      std::vector<char> piece(static_cast<std::size_t>(count));
      FetchCopy(t->id, t->taken, count, piece.data());
      t->taken += count;
      if (r.kind_ == HttpResponseKind::File) {
        t->file.write(piece.data(), count);
        if (!t->file)
          error = "cannot write the file";
      } else {
        t->body.append(piece.data(), piece.size());
      }
      if (error.empty() && t->taken < size)
        continue;
    }
    if (error.empty()) {
      switch (r.kind_) {
        case HttpResponseKind::Text:
          r.text_ = std::move(t->body);
          break;
        case HttpResponseKind::Image: {
          std::string reason;
          const auto* bytes = reinterpret_cast<const std::uint8_t*>(t->body.data());
          r.image_ =
              ImageCodec::Decode(std::span<const std::uint8_t>(bytes, t->body.size()), &reason);
          if (!r.image_)
            error = "the body is not a readable image: " + reason;
          break;
        }
        case HttpResponseKind::File: {
          t->file.close();
          std::error_code ec;
          if (t->file.fail())
            error = "cannot write the file";
          else
            std::filesystem::rename(t->tempPath, r.filePath_, ec);
          if (error.empty() && ec)
            error = "cannot move the file into place as " + r.filePath_.filename().string();
          else if (error.empty())
            t->tempPath.clear();
          break;
        }
      }
    }
    if (!t->tempPath.empty()) {
      t->file.close();
      std::error_code ec;
      std::filesystem::remove(t->tempPath, ec);
    }
    FetchDrop(t->id);
    r.error_ = std::move(error);
    r.done_ = true;
    if (!r.error_.empty())
      Log::Warning("HTTP GET " + LoggableAddress(r.url_) + " failed: " + r.error_);
    impl_->transfers.erase(&r);
  }
}

void Http::Cancel(HttpRequest& request) {
  auto it = impl_->transfers.find(&request);
  if (it == impl_->transfers.end())
    return;
  Transfer& t = *it->second;
  FetchDrop(t.id);
  if (!t.tempPath.empty()) {
    t.file.close();
    std::error_code ec;
    std::filesystem::remove(t.tempPath, ec);
  }
  Log::Info("HTTP GET " + LoggableAddress(request.url_) + " cancelled");
  impl_->transfers.erase(it);
}

}  // namespace engine
