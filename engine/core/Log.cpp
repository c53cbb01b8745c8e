#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace qs {
namespace {
struct LogState {
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
  std::vector<LogCapture*> captures;
  std::set<std::string, std::less<>> causesSeen;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

namespace Log {
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

const char* LevelName(LogLevel level) {
  switch (level) {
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
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
  if (s.consoleEnabled && level >= s.consoleLevel) {
    std::fprintf(stderr, "%s: %.*s\n", LevelName(level), int(text.size()), text.data());
  }
}

bool Once(LogLevel level, std::string_view cause, std::string_view text) {
  LogState& s = State();
  // Bounded like everything else: past this many distinct causes something is
  // generating them, and the later ones are dropped rather than kept forever.
  constexpr size_t kMaxCauses = 4096;
  if (s.causesSeen.find(cause) != s.causesSeen.end() || s.causesSeen.size() >= kMaxCauses) return false;
  s.causesSeen.emplace(cause);
  Write(level, text);
  return true;
}

void ResetOnce() { State().causesSeen.clear(); }

void SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }
}  // namespace Log

LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}
size_t LogCapture::Count(std::string_view text) const {
  return size_t(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}
bool LogCapture::AnyContaining(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace qs
