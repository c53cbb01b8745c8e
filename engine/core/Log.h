#pragma once
// The engine's log: plain lines at four levels. Info, warning and error are
// the game's messages; debug is for diagnostic lines a player never needs
// (written to the console only when asked for: always on a desktop, with
// ?debug=1 in a browser). Messages carry their own bracketed tag
// ("[Achievements] ..."); the log adds nothing to the text, so tests can
// assert exact lines through a capture sink.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

struct LogCaptureAccess;

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

namespace Log {
void Debug(std::string_view text);
// Longer lines are cut to this many bytes, with a note of how much was cut.
inline constexpr size_t kMaxLineBytes = 8192;

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Writes the line only the first time this cause is seen in the process, so
// a fault met on every frame, restart or pause is reported once, not
// thousands of times. The cause is a short key ("template:Tile"); the text
// is what is logged. Returns whether the line was written.
bool Once(LogLevel level, std::string_view cause, std::string_view text);
// Forgets every cause seen so far (tests that check a first report).
void ResetOnce();

// Lines at or above this level go to the console (default: Debug on a
// desktop, Info in a browser page unless its address has ?debug=1). Capture
// sinks see every line.
void SetConsoleLevel(LogLevel level);
void SetConsoleEnabled(bool enabled);
const char* LevelName(LogLevel level);
}  // namespace Log

// Records every line written while it lives (nested captures each see all lines).
// Lines from other threads are recorded too; the questions below are safe
// while they come, Lines() only once those threads are done (for the
// settings writer: after Flush()).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;                  // exact line, any level
  bool Contains(LogLevel level, std::string_view text) const;  // exact line at that level
  size_t Count(std::string_view text) const;                   // exact matches
  bool AnyContaining(std::string_view fragment) const;         // substring of any line
  void Clear();

 private:
  friend struct LogCaptureAccess;  // the log appends, under its lock
  std::vector<LogLine> lines_;
};

}  // namespace qs
