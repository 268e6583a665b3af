/*
 * Turns a file address into a local path through checks that stop at the first failure with a
 * reason: prefix, host, presence of a path, then the percent escapes. Nothing is shared between
 * calls, and the path and the log form cut the address at the same place, its query or fragment.
 */
#include "engine/io/HttpFileUrl.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

constexpr std::string_view SCHEME = "file:";
constexpr std::string_view LOCAL_PREFIX = "file://";
constexpr std::string_view LOCALHOST = "localhost";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// `url` up to its query or fragment.
std::string_view WithoutQuery(std::string_view url) {
  // find gives npos, the largest size_t, for an absent mark, so the minimum picks the earlier one
  // and keeps the whole text when neither is there.
  return url.substr(0, std::min(url.find('?'), url.find('#')));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

}  // namespace

bool HttpFileUrl::Is(std::string_view url) {
  // Looser than LocalPath: file:/a counts as a file address here and is then refused there with a
  // reason.
  return StartsWithIgnoringCase(url, SCHEME);
}

std::optional<std::filesystem::path> HttpFileUrl::LocalPath(std::string_view url,
                                                            std::string& why) {
  if (!StartsWithIgnoringCase(url, LOCAL_PREFIX)) {
    why = "refused: a file address must begin with file://";
    return std::nullopt;
  }
  const std::string_view rest = WithoutQuery(url.substr(LOCAL_PREFIX.size()));
  const std::size_t slash = rest.find('/');
  const std::string_view host = rest.substr(0, slash);
  // The size check turns the prefix test into a whole match; without it localhost.example would
  // pass as this machine.
  const bool thisMachine =
      host.empty() || host == "127.0.0.1" ||
      (host.size() == LOCALHOST.size() && StartsWithIgnoringCase(host, LOCALHOST));
  if (!thisMachine) {
    why = "refused: a file address may only name this machine";
    return std::nullopt;
  }
  if (slash == std::string_view::npos) {
    why = "refused: the file address has no path";
    return std::nullopt;
  }
  const std::string_view encoded = rest.substr(slash);
  std::string path;
  path.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      path += encoded[i];
      continue;
    }
    // Both digits must lie inside the text, so a path ending in %4 is refused. %2F gives 2 * 16 +
    // 15 = 47, a slash.
    const int high = i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
    const int low = i + 2 < encoded.size() ? HexValue(encoded[i + 2]) : -1;
    if (high < 0 || low < 0 || (high == 0 && low == 0)) {
      why = "refused: the file address has a bad escape";
      return std::nullopt;
    }
    path += static_cast<char>(high * 16 + low);
    // Skipping the digits means one round of decoding: %2541 ends as %41.
    i += 2;
  }
  return std::filesystem::path(path);
}

std::string HttpFileUrl::Loggable(std::string_view url) {
  return std::string(WithoutQuery(url));
}

}  // namespace engine
