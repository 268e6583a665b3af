#pragma once
// What both HTTP clients (libcurl on the desktop, fetch in a page) check of an address's path and
// of a download's file name before a transfer starts. Private to engine/io.

#include <string>

namespace engine {

// True when `path` (already decoded) has a ".." segment, between slashes or backslashes. Such a
// path climbs out of the folder it names on the server, and servers differ in how they take it,
// so it is never sent.
bool HasClimbingSegment(const std::string& path);

// True when `name` names a file in its folder and nothing else: not empty, not "." or "..", no
// separator or NUL.
bool IsPlainFileName(const std::string& name);

}  // namespace engine
