#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/core/OutputFile.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> recent;
  std::optional<OutputFile> file;
  bool console = true;
  LogLevel consoleLowest = LogLevel::Info;
  std::map<int, Log::Sink> sinks;
  int nextSink = 1;
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  std::vector<Sink> sinks;
  {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.console && static_cast<int>(level) >= static_cast<int>(s.consoleLowest)) {
      std::FILE* out = level == LogLevel::Info ? stdout : stderr;
      std::fprintf(out, "%s%s\n", Prefix(level), line.text.c_str());
      std::fflush(out);
    }
    if (s.file) {
      // A log file that fills up cannot say so in itself; the console and the ring still have it.
      std::string ignored;
      static_cast<void>(s.file->Write(std::string(Prefix(level)) + line.text + '\n', ignored));
    }
    s.recent.push_back(line);
    while (s.recent.size() > RECENT_CAPACITY)
      s.recent.pop_front();
    for (auto& [id, sink] : s.sinks)
      sinks.push_back(sink);
  }
  // Sinks run outside the lock so that a sink may log or read the ring itself.
  for (auto& sink : sinks)
    sink(line);
}

std::vector<LogLine> Log::Recent() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return {s.recent.begin(), s.recent.end()};
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.file.reset();
  if (path.empty())
    return true;
  std::string why;
  s.file = OutputFile::Open(path, OutputMode::Append, LastLink::Follow, why);
  return s.file.has_value();
}

void Log::SetConsoleEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.console = enabled;
}

void Log::SetConsoleLevel(LogLevel lowest) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLowest = lowest;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids rise and are not reused, so removing an old id twice does no harm, and the map calls sinks
  // in the order they were added.
  int id = s.nextSink++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void Log::ClearRecent() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.recent.clear();
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(new State) {
  State* state = state_;
  sinkId_ = Log::AddSink([state](const LogLine& line) {
    std::lock_guard lock(state->mutex);
    state->lines.push_back(line);
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
  delete state_;
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty fragment
// matches every line.
std::size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  std::size_t n = 0;
  for (const auto& line : state_->lines) {
    if (line.text.find(fragment) != std::string::npos)
      ++n;
  }
  return n;
}

}  // namespace engine
