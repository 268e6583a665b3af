#pragma once
// Log: the console log and the error log of the whole process.
//
// Lines go to stdout (info) or stderr (warnings and errors), to an optional log file, and into a
// small ring of recent lines that the state dump and the tests read. Safe to call from any thread.
//
// Warnings and errors are for what a player can act on (a settings file moved aside, a file that
// could not be written); everything else is Info. A program that keeps its terminal for those
// sets the console's lowest level to Warning: Info lines then reach only the file, ring and sinks.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // The most recent lines, oldest first (at most RECENT_CAPACITY).
  static std::vector<LogLine> Recent();
  static constexpr std::size_t RECENT_CAPACITY = 200;

  // Mirrors every line into a file (appended); an empty path stops mirroring. Returns false when
  // the file cannot be opened, or is a FIFO or a socket (which could stall every line: see
  // OutputFile).
  [[nodiscard]] static bool SetFile(const std::string& path);

  // Silences the console (tests keep their output readable); the ring and sinks still see lines.
  static void SetConsoleEnabled(bool enabled);
  // The lowest level that reaches the console (default Info: every line).
  static void SetConsoleLevel(LogLevel lowest);

  // A sink sees every line as it is written. Returns an id for RemoveSink.
  using Sink = std::function<void(const LogLine&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void ClearRecent();
};

// Captures every log line written while it lives; tests assert on what was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // True when some captured line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  std::size_t Count(std::string_view fragment) const;

 private:
  struct State;
  State* state_;
  int sinkId_;
};

}  // namespace engine
