#include "game/save/SaveData.h"

#include <cmath>
#include <limits>

#include "game/board/GameManager.h"

namespace qs::game {

using ojson = nlohmann::ordered_json;

namespace {

// Far beyond any real run, small enough that a hostile file cannot make the
// game build millions of objects.
constexpr size_t kMaxCells = 4096;
constexpr size_t kMaxWords = 200000;
constexpr size_t kMaxLetters = 4096;
constexpr size_t kMaxText = 4096;

ojson Chars(const std::vector<char16_t>& v) {
  ojson a = ojson::array();
  for (char16_t c : v) a.push_back(int(c));
  return a;
}

ojson Words(const std::vector<std::u16string>& v) {
  ojson a = ojson::array();
  for (const auto& w : v) a.push_back(ToUtf8(w));
  return a;
}

template <class J>
bool ReadInt(const J& j, int32_t& out) {
  if (!j.is_number_integer()) return false;
  const int64_t v = j.template get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = int32_t(v);
  return true;
}

template <class J>
bool ReadCoordinate(const J& j, int32_t& out) {
  return ReadInt(j, out) && out >= -SaveData::MAX_CELL_COORDINATE && out <= SaveData::MAX_CELL_COORDINATE;
}

template <class J>
bool ReadFloat(const J& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.template get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 1e30) return false;
  out = float(d);
  return true;
}

template <class J>
bool ReadBool(const J& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.template get<bool>();
  return true;
}

template <class J>
bool ReadChar(const J& j, char16_t& out) {
  int32_t v;
  if (!ReadInt(j, v) || v < 0 || v > 0xFFFF) return false;
  out = char16_t(v);
  return true;
}

template <class J>
bool ReadChars(const J& j, std::vector<char16_t>& out) {
  if (!j.is_array() || j.size() > kMaxLetters) return false;
  out.clear();
  for (const auto& e : j) {
    char16_t c;
    if (!ReadChar(e, c)) return false;
    out.push_back(c);
  }
  return true;
}

template <class J>
bool ReadText(const J& j, std::string& out, size_t max = kMaxText) {
  if (!j.is_string()) return false;
  out = j.template get<std::string>();
  return out.size() <= max;
}

template <class J>
bool ReadWords(const J& j, std::vector<std::u16string>& out) {
  if (!j.is_array() || j.size() > kMaxWords) return false;
  out.clear();
  out.reserve(j.size());
  for (const auto& e : j) {
    std::string s;
    if (!ReadText(e, s, 256)) return false;
    out.push_back(FromUtf8(s));
  }
  return true;
}

}  // namespace

std::string SaveData::ToJsonText() const {
  ojson j;
  j["appVersion"] = appVersion.value_or("");
  if (sceneName) j["sceneName"] = *sceneName;
  j["activeLetterBankString"] = ToUtf8(activeLetterBankString.value_or(u""));
  j["bank"] = Chars(bank.value_or(std::vector<char16_t>{}));
  j["remainingLetters"] = Chars(remainingLetters.value_or(std::vector<char16_t>{}));
  j["availableWords"] = Words(availableWords.value_or(std::vector<std::u16string>{}));
  j["bankProgress"] = bankProgress;
  j["runtimeMinWordLength"] = runtimeMinWordLength;
  j["runtimeMaxWordLength"] = runtimeMaxWordLength;
  ojson cells = ojson::array();
  for (const auto& c : gridCells)
    cells.push_back({{"x", c.x}, {"y", c.y}, {"letter", int(c.letter)}, {"overlap", c.overlap}});
  j["gridCells"] = cells;
  ojson expanded = ojson::array();
  for (const auto& c : expandedCells) expanded.push_back({{"x", c.x}, {"y", c.y}});
  j["expandedCells"] = expanded;
  j["hasShownEndlessWinMessage"] = hasShownEndlessWinMessage;
  j["activeCardWords"] = Words(activeCardWords.value_or(std::vector<std::u16string>{}));
  j["alternateRotation"] = alternateRotation;
  j["barFillIndex"] = barFillIndex;
  j["barClearPending"] = barClearPending;
  if (pendingPoints > 0) j["pendingPoints"] = pendingPoints;
  j["currentScore"] = currentScore;
  j["wordsPlaced"] = wordsPlaced;
  j["didCelebrateRecordThisRun"] = didCelebrateRecordThisRun;
  j["canCelebrateRecordThisRun"] = canCelebrateRecordThisRun;
  // Words that are not valid text become replacement characters, never an exception.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<SaveData> SaveData::FromJsonText(std::string_view text) {
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  SaveData d;
  auto has = [&](const char* k) { return j.contains(k); };
  std::string s;
  if (has("appVersion")) {
    if (!ReadText(j["appVersion"], s)) return std::nullopt;
    d.appVersion = s;
  }
  if (has("sceneName")) {
    if (!ReadText(j["sceneName"], s)) return std::nullopt;
    d.sceneName = s;
  }
  if (has("activeLetterBankString")) {
    if (!ReadText(j["activeLetterBankString"], s)) return std::nullopt;
    d.activeLetterBankString = FromUtf8(s);
  }
  std::vector<char16_t> chars;
  if (has("bank")) {
    if (!ReadChars(j["bank"], chars)) return std::nullopt;
    d.bank = chars;
  }
  if (has("remainingLetters")) {
    if (!ReadChars(j["remainingLetters"], chars)) return std::nullopt;
    d.remainingLetters = chars;
  }
  std::vector<std::u16string> words;
  if (has("availableWords")) {
    if (!ReadWords(j["availableWords"], words)) return std::nullopt;
    d.availableWords = words;
  }
  if (has("activeCardWords")) {
    if (!ReadWords(j["activeCardWords"], words) || words.size() > 64) return std::nullopt;
    d.activeCardWords = words;
  }
  if ((has("bankProgress") && !ReadFloat(j["bankProgress"], d.bankProgress)) ||
      (has("runtimeMinWordLength") && !ReadFloat(j["runtimeMinWordLength"], d.runtimeMinWordLength)) ||
      (has("runtimeMaxWordLength") && !ReadFloat(j["runtimeMaxWordLength"], d.runtimeMaxWordLength)) ||
      (has("hasShownEndlessWinMessage") &&
       !ReadBool(j["hasShownEndlessWinMessage"], d.hasShownEndlessWinMessage)) ||
      (has("alternateRotation") && !ReadBool(j["alternateRotation"], d.alternateRotation)) ||
      (has("barFillIndex") && !ReadInt(j["barFillIndex"], d.barFillIndex)) ||
      (has("barClearPending") && !ReadBool(j["barClearPending"], d.barClearPending)) ||
      (has("pendingPoints") && !ReadInt(j["pendingPoints"], d.pendingPoints)) ||
      (has("currentScore") && !ReadInt(j["currentScore"], d.currentScore)) ||
      (has("wordsPlaced") && !ReadInt(j["wordsPlaced"], d.wordsPlaced)) ||
      (has("didCelebrateRecordThisRun") &&
       !ReadBool(j["didCelebrateRecordThisRun"], d.didCelebrateRecordThisRun)) ||
      (has("canCelebrateRecordThisRun") &&
       !ReadBool(j["canCelebrateRecordThisRun"], d.canCelebrateRecordThisRun)))
    return std::nullopt;
  // A word's popups: a handful, never a negative number.
  if (d.pendingPoints < 0 || d.pendingPoints > 1000) return std::nullopt;
  if (has("gridCells")) {
    const auto& a = j["gridCells"];
    if (!a.is_array() || a.size() > kMaxCells) return std::nullopt;
    for (const auto& e : a) {
      CellSaveData c;
      if (!e.is_object() || !e.contains("x") || !e.contains("y") || !e.contains("letter") ||
          !e.contains("overlap"))
        return std::nullopt;
      if (!ReadCoordinate(e["x"], c.x) || !ReadCoordinate(e["y"], c.y) || !ReadChar(e["letter"], c.letter) ||
          !ReadInt(e["overlap"], c.overlap))
        return std::nullopt;
      // A settled board only ever holds letters used once or twice.
      if (c.overlap < 1 || c.overlap > 2 || c.letter == 0) return std::nullopt;
      d.gridCells.push_back(c);
    }
    d.hadGridCells = true;
  }
  if (has("expandedCells")) {
    const auto& a = j["expandedCells"];
    if (!a.is_array() || a.size() > kMaxCells) return std::nullopt;
    for (const auto& e : a) {
      Vec2 v;
      if (!e.is_object() || !e.contains("x") || !e.contains("y") || !ReadCoordinate(e["x"], v.x) ||
          !ReadCoordinate(e["y"], v.y))
        return std::nullopt;
      d.expandedCells.push_back(v);
    }
  }
  return d;
}

}  // namespace qs::game
