#include "engine/io/CurlLibrary.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/core/SharedLibraries.h"

namespace engine {
namespace {

// The library stays loaded for the rest of the process: curl keeps its global state (the TLS
// library's among it) until the process ends, and unloading buys nothing in a game.
std::unique_ptr<CurlLibrary> Open(const std::string& file, std::string& error) {
  std::optional<SharedLibraries> library = SharedLibraries::Open({file}, error);
  if (!library)
    return nullptr;
  auto curl = std::make_unique<CurlLibrary>();
#define RESOLVE_SYMBOL(name) library->Find(#name, curl->name)
  RESOLVE_SYMBOL(curl_global_init);
  RESOLVE_SYMBOL(curl_free);
  RESOLVE_SYMBOL(curl_easy_init);
  RESOLVE_SYMBOL(curl_easy_cleanup);
  RESOLVE_SYMBOL(curl_easy_setopt);
  RESOLVE_SYMBOL(curl_easy_getinfo);
  RESOLVE_SYMBOL(curl_easy_strerror);
  RESOLVE_SYMBOL(curl_easy_pause);
  RESOLVE_SYMBOL(curl_multi_init);
  RESOLVE_SYMBOL(curl_multi_cleanup);
  RESOLVE_SYMBOL(curl_multi_add_handle);
  RESOLVE_SYMBOL(curl_multi_remove_handle);
  RESOLVE_SYMBOL(curl_multi_poll);
  RESOLVE_SYMBOL(curl_multi_perform);
  RESOLVE_SYMBOL(curl_multi_info_read);
  RESOLVE_SYMBOL(curl_multi_strerror);
  RESOLVE_SYMBOL(curl_url);
  RESOLVE_SYMBOL(curl_url_cleanup);
  RESOLVE_SYMBOL(curl_url_set);
  RESOLVE_SYMBOL(curl_url_get);
#undef RESOLVE_SYMBOL
  if (!library->Missing().empty()) {
    error = file + " lacks " + library->Missing();
    library->Close();
    return nullptr;
  }
  // Once per process, before any handle exists. The library is left loaded even when this fails:
  // its initialisation may have begun and registered clean-ups that must find their code.
  const CURLcode initialised = curl->curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialised != CURLE_OK) {
    error = file + " cannot be initialised (" + curl->curl_easy_strerror(initialised) + ")";
    return nullptr;
  }
  return curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(const std::string& file, std::string& error) {
  // curl_global_init is not thread-safe: the lock makes the first request's load the only one,
  // whichever thread makes it. The tables are never freed, so a client destroyed during the
  // process's exit still finds its functions.
  static std::mutex mutex;
  static auto* loaded = new std::map<std::string, std::unique_ptr<CurlLibrary>>();
  const std::lock_guard lock(mutex);
  if (auto found = loaded->find(file); found != loaded->end())
    return found->second.get();
  std::unique_ptr<CurlLibrary> curl = Open(file, error);
  if (!curl)
    return nullptr;
  return loaded->emplace(file, std::move(curl)).first->second.get();
}

}  // namespace engine
