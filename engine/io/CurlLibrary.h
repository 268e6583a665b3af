#pragma once
// CurlLibrary: the libcurl functions the HTTP client works with, found in the shared library when
// the first request is made. The program does not link libcurl, which brings its whole TLS and
// authentication stack (OpenSSL, GnuTLS, Kerberos, LDAP, SSH...), some thirty libraries that a
// start would map and resolve while nothing talks HTTP until a server is asked for something.
// Internal to the HTTP client; curl's headers give the types, not the code.

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
  // The libcurl the program was built against. Its ABI, and so this name, has stayed the same
  // since 2006.
  static constexpr const char* INSTALLED_FILE = "libcurl.so.4";

  // Opens the library `file` (a file name found the way the dynamic linker finds libraries),
  // resolves every function and initialises curl for the process, once per file: later calls, from
  // any thread, give the same table. nullptr and the reason in `error` when the library or a
  // function is missing or curl cannot be initialised; a failure is not remembered.
  static const CurlLibrary* Load(const std::string& file, std::string& error);

  // Each member has the name and type of the libcurl function it points at.
  decltype(&::curl_global_init) curl_global_init = nullptr;
  decltype(&::curl_free) curl_free = nullptr;

  decltype(&::curl_easy_init) curl_easy_init = nullptr;
  decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
  decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) curl_easy_strerror = nullptr;
  decltype(&::curl_easy_pause) curl_easy_pause = nullptr;

  decltype(&::curl_multi_init) curl_multi_init = nullptr;
  decltype(&::curl_multi_cleanup) curl_multi_cleanup = nullptr;
  decltype(&::curl_multi_add_handle) curl_multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) curl_multi_remove_handle = nullptr;
  decltype(&::curl_multi_poll) curl_multi_poll = nullptr;
  decltype(&::curl_multi_perform) curl_multi_perform = nullptr;
  decltype(&::curl_multi_info_read) curl_multi_info_read = nullptr;
  decltype(&::curl_multi_strerror) curl_multi_strerror = nullptr;

  decltype(&::curl_url) curl_url = nullptr;
  decltype(&::curl_url_cleanup) curl_url_cleanup = nullptr;
  decltype(&::curl_url_set) curl_url_set = nullptr;
  decltype(&::curl_url_get) curl_url_get = nullptr;
};

}  // namespace engine
