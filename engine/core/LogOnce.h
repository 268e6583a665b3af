#pragma once
// LogOnce: lets one line through and holds back the rest, for a fault that would repeat every
// frame (a missing font, a bad value a script keeps passing) and drown the log. One per kind of
// fault, kept beside what it guards; Reset lets it speak again once the fault was mended.
// Copies carry the state with them, as a cloned object's flags do. Not safe to share between
// threads.

#include <string_view>

#include "engine/core/Log.h"

namespace engine {

class LogOnce {
 public:
  // Each writes `text` the first time and answers true; afterwards it writes nothing.
  bool Warning(std::string_view text) { return Write(LogLevel::Warning, text); }
  bool Error(std::string_view text) { return Write(LogLevel::Error, text); }

  // The next line gets through again.
  void Reset() { written_ = false; }

 private:
  bool Write(LogLevel level, std::string_view text) {
    if (written_)
      return false;
    written_ = true;
    Log::Write(level, text);
    return true;
  }

  bool written_ = false;
};

}  // namespace engine
