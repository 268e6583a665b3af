// The requests Http makes, the same over either transport (libcurl on the desktop, fetch in a
// page); each transport's file supplies Ready, Start and Loggable.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Http.h"
#include "engine/io/HttpAddress.h"

namespace engine {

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
  if (!Ready(*request))
    return request;
  if (!IsPlainFileName(fileName)) {
    request->done_ = true;
    request->error_ = "refused: \"" + fileName + "\" is not a plain file name";
    Log::Warning("HTTP GET " + Loggable(request->url_) + " " + request->error_);
    return request;
  }
  request->filePath_ = folder / fileName;
  return Start(std::move(request), options);
}

}  // namespace engine
