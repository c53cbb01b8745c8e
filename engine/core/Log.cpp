#include "engine/core/Log.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "engine/shim/ConsoleLine.h"

namespace qs {

struct LogCaptureAccess {
  static void Append(LogCapture& c, LogLine line) { c.lines_.push_back(std::move(line)); }
};

namespace {
// Lines come from the frame thread and from helper threads (the settings
// writer): one lock keeps the captures, the causes seen and the console lines
// whole.
struct LogState {
  std::mutex mutex;
  LogLevel consoleLevel = DefaultConsoleLevel();
  bool consoleEnabled = true;
  std::vector<LogCapture*> captures;
  std::set<std::string, std::less<>> causesSeen;
};
LogState& State() {
  // Never destroyed: a store flushed by a static destructor at exit may still
  // log after every other static is gone.
  static LogState* s = new LogState;
  return *s;
}

void WriteLocked(LogState& s, LogLevel level, std::string_view text) {
  // A line is a message, not a payload: whatever a file or a plugin put in
  // it, the log keeps at most this much of it.
  std::string cut;
  if (text.size() > Log::kMaxLineBytes) {
    cut.assign(text.substr(0, Log::kMaxLineBytes));
    cut += "... (" + std::to_string(text.size() - Log::kMaxLineBytes) + " more bytes cut)";
    text = cut;
  }
  for (LogCapture* c : s.captures) LogCaptureAccess::Append(*c, {level, std::string(text)});
  if (s.consoleEnabled && level >= s.consoleLevel) {
    WriteConsoleLine(level, Log::LevelName(level), text);
  }
}
}  // namespace

namespace Log {
void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  const std::lock_guard lock(s.mutex);
  WriteLocked(s, level, text);
}

bool Once(LogLevel level, std::string_view cause, std::string_view text) {
  LogState& s = State();
  const std::lock_guard lock(s.mutex);
  // Bounded like everything else: past this many distinct causes something is
  // generating them, and the later ones are dropped rather than kept forever.
  constexpr size_t kMaxCauses = 4096;
  if (s.causesSeen.find(cause) != s.causesSeen.end() || s.causesSeen.size() >= kMaxCauses) return false;
  s.causesSeen.emplace(cause);
  WriteLocked(s, level, text);
  return true;
}

void ResetOnce() {
  LogState& s = State();
  const std::lock_guard lock(s.mutex);
  s.causesSeen.clear();
}

void SetConsoleLevel(LogLevel level) {
  LogState& s = State();
  const std::lock_guard lock(s.mutex);
  s.consoleLevel = level;
}
void SetConsoleEnabled(bool enabled) {
  LogState& s = State();
  const std::lock_guard lock(s.mutex);
  s.consoleEnabled = enabled;
}
}  // namespace Log

LogCapture::LogCapture() {
  LogState& s = State();
  const std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}
LogCapture::~LogCapture() {
  LogState& s = State();
  const std::lock_guard lock(s.mutex);
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

// Only the log writes lines_, always under its lock; the readers below take
// it too, so a line arriving from another thread meanwhile is safe.
void LogCapture::Clear() {
  const std::lock_guard lock(State().mutex);
  lines_.clear();
}
bool LogCapture::Contains(std::string_view text) const {
  const std::lock_guard lock(State().mutex);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  const std::lock_guard lock(State().mutex);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}
size_t LogCapture::Count(std::string_view text) const {
  const std::lock_guard lock(State().mutex);
  return size_t(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}
bool LogCapture::AnyContaining(std::string_view fragment) const {
  const std::lock_guard lock(State().mutex);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace qs
