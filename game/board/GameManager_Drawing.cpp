// Drawing a word across the board, and the placement test that the card
// queue and the end-of-run check use.
#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/board/ActivationIndicator.h"
#include "game/board/GameManager.h"
#include "game/board/GameManagerHooks.h"
#include "game/board/LetterMarks.h"
#include "game/board/LetterVisuals.h"
#include "game/options/PlayerOptions.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/words/WordSelector.h"

namespace qs::game {

void GameManager::SetCurrentWord(const std::optional<std::u16string>& w) {
  std::optional<std::u16string> word = w ? std::optional<std::u16string>(ToUpper16(*w)) : std::nullopt;
  // The path on the board was drawn for the old word: it never carries another.
  if (word != _currentWord) CancelDraw();
  _currentWord = std::move(word);
  if (WordSelector* ws = WordSelector::Instance()) ws->RefreshCardStates();
}

void GameManager::SetCurrentWord(const std::optional<std::string>& w) {
  SetCurrentWord(w ? std::optional<std::u16string>(FromUtf8(*w)) : std::nullopt);
}

void GameManager::DestroyPreviewLetters() {
  for (auto& p : _previewLetters)
    if (GameObject* o = p.get()) {
      world().tweens().KillTarget(o);
      world().Destroy(o);
    }
  _previewLetters.clear();
}

void GameManager::BeginDraw() {
  if (_isGameFinished || !_currentWord || _currentWord->empty()) return;
  const Cell cell = GetMouseCell();
  if (!IsCellAllowed(cell)) return;
  _isDrawing = true;
  _nextLetterIdx = 0;
  _mismatchCnt = 0;
  _path.clear();
  _mismatchFlags.clear();
  DestroyPreviewLetters();
  _lastCell = cell;
  AddPreviewLetter(cell);
}

void GameManager::ContinueDraw() {
  const Cell cell = GetMouseCell();
  if (cell == _lastCell) return;
  if (IsAdjacent(cell, _lastCell)) {
    StepDrawTo(cell);
    return;
  }
  // A fast finger or a slow frame can carry the pointer several cells along a
  // row or a column between two samples. The cells it passed over are taken in
  // turn, each by the same rule as a slow drag, and the walk stops at the first
  // one that rule refuses. Any other jump (a diagonal, a bend) could have gone
  // more than one way, so it is ignored as before.
  if (cell.x != _lastCell.x && cell.y != _lastCell.y) return;
  const Cell step{cell.x > _lastCell.x   ? 1
                  : cell.x < _lastCell.x ? -1
                                         : 0,
                  cell.y > _lastCell.y   ? 1
                  : cell.y < _lastCell.y ? -1
                                         : 0};
  while (_isDrawing && _lastCell != cell) {
    const Cell next{_lastCell.x + step.x, _lastCell.y + step.y};
    if (!StepDrawTo(next)) return;
  }
}

bool GameManager::StepDrawTo(Cell cell) {
  if (!IsCellAllowed(cell)) return false;
  if (_path.size() >= 2 && cell == _path[_path.size() - 2]) {
    Backtrack();
    return true;
  }
  const bool inPath = std::find(_path.begin(), _path.end(), cell) != _path.end();
  if (inPath || !_currentWord || size_t(_nextLetterIdx) >= _currentWord->size()) return false;
  AddPreviewLetter(cell);
  return true;
}

void GameManager::RecolorPreview() {
  const Color c = _mismatchCnt <= 0 ? previewColor : previewErrorColor;
  // In high contrast a word that does not fit also strikes its letters
  // through, so it reads without its colour.
  const bool slash = _mismatchCnt > 0 && PlayerOptions::HighContrast();
  for (auto& p : _previewLetters)
    if (GameObject* o = p.get()) {
      SetLetterColor(*o, c);
      ShowLetterMark(*o, LetterMark::MismatchSlash, slash, previewErrorColor, previewSorting + 2);
    }
}

void GameManager::AddPreviewLetter(Cell cell) {
  if (!_currentWord || size_t(_nextLetterIdx) >= _currentWord->size()) return;
  const char16_t c = (*_currentWord)[size_t(_nextLetterIdx)];
  bool mismatch = false;
  if (auto it = _grid.find(cell); it != _grid.end() && it->second.letter != c) {
    ++_mismatchCnt;
    mismatch = true;
  }
  GameObject* letter = CreateLetterObject(c, cell, previewZ, previewSorting, previewColor);
  SoundManager::Play(SfxID::LetterPreviewPlace, 1);
  if (letter)
    _previewLetters.push_back(letter->GetRef());
  else
    _previewLetters.emplace_back();
  RecolorPreview();
  _path.push_back(cell);
  _mismatchFlags.push_back(mismatch);
  _lastCell = cell;
  ++_nextLetterIdx;
}

void GameManager::Backtrack() {
  if (_path.empty()) return;
  const size_t i = _path.size() - 1;
  if (GameObject* o = _previewLetters[i].get()) {
    world().tweens().KillTarget(o);
    world().Destroy(o);
  }
  SoundManager::Play(SfxID::LetterPreviewUndo, 1);
  _previewLetters.erase(_previewLetters.begin() + long(i));
  if (_mismatchFlags[i]) --_mismatchCnt;
  _mismatchFlags.erase(_mismatchFlags.begin() + long(i));
  _path.erase(_path.begin() + long(i));
  --_nextLetterIdx;
  RecolorPreview();
  _lastCell = _path.empty() ? Cell{0, 0} : _path.back();
}

void GameManager::ClearPath() {
  DestroyPreviewLetters();
  _path.clear();
  _mismatchFlags.clear();
  _nextLetterIdx = 0;
  _mismatchCnt = 0;
}

void GameManager::CancelDraw() {
  if (!_isDrawing) return;
  _isDrawing = false;
  SoundManager::Play(SfxID::LetterPreviewCancel, 1);
  ClearPath();
}

bool GameManager::IsPlacementValid(const std::vector<Cell>& path, std::u16string_view word) const {
  if (path.size() != word.size()) return false;
  for (size_t i = 0; i < path.size(); ++i) {
    if (!IsCellAllowed(path[i])) return false;
    if (i > 0 && !IsAdjacent(path[i - 1], path[i])) return false;
    if (std::find(path.begin(), path.begin() + long(i), path[i]) != path.begin() + long(i)) return false;
    if (auto it = _grid.find(path[i]); it != _grid.end() && it->second.letter != word[i]) return false;
  }
  return true;
}

void GameManager::EndDraw() {
  _isDrawing = false;
  const bool complete = _currentWord && size_t(_nextLetterIdx) == _currentWord->size() && _mismatchCnt == 0;
  // The last line of defence: whatever led here, a word is only ever written
  // where the board holds its letters or nothing.
  const bool valid = complete && IsPlacementValid(_path, *_currentWord);
  if (complete && !valid)
    Log::Error("GameManager: refused to place \"" + ToUtf8(*_currentWord) +
               "\": its path does not match the board");
  if (valid) {
    NotifyMoveCommitted();
    hooks::NoteWordPlaced(*_currentWord);
    const std::vector<Cell> placedPath = _path;
    CommitPreviewToGrid(placedPath);
    if (EndlessScoreManager* s = EndlessScoreManager::Instance()) s->NotifyWordPlaced();
    PlayPlacedWave(placedPath);
    LaunchPointPopups(placedPath);
    if (WordSelector* ws = WordSelector::Instance()) ws->RemoveSelectedCard();
    _currentWord.reset();
  } else {
    SoundManager::Play(SfxID::LetterPreviewCancel, 1);
  }
  ClearPath();
}

// --- the placement test ---

bool GameManager::CanPlaceWord(std::string_view word) const { return CanPlaceWord(FromUtf8(word)); }

namespace {

// The board as a list of its playable cells with their neighbours looked up
// once, for the placement search: it runs for every card on every refresh,
// so it must not allocate per step. Its size follows the number of cells,
// never the distance between them: a board whose cells lie far apart costs
// no more than a compact one.
struct CellGraph {
  static constexpr int32_t kNone = -1;
  std::vector<Cell> cells;                   // in the board set's order
  std::vector<std::array<int32_t, 4>> next;  // up, down, left, right; kNone off the board
  std::vector<char16_t> letter;              // 0: empty
  std::vector<uint8_t> visited;

  // most: the most cells the board is expected to reach (a hint).
  void Rebuild(const std::set<Cell>& board, const std::map<Cell, CellInfo>& grid, size_t most) {
    // The board grows a cell or two at a time, up to the cells its
    // indicators offer: room for all of them is taken at once, and doubles
    // should the board outgrow it, so growth does not reallocate on new cells.
    const size_t n = board.size();
    if (cells.capacity() < n) {
      const size_t room = std::max({n, most, 2 * cells.capacity()});
      cells.reserve(room);
      next.reserve(room);
      letter.reserve(room);
      visited.reserve(room);
    }
    cells.assign(board.begin(), board.end());
    // The set is ordered, so a cell's index is found by binary search.
    auto indexOf = [this](Cell c) -> int32_t {
      auto it = std::lower_bound(cells.begin(), cells.end(), c);
      return it != cells.end() && *it == c ? int32_t(it - cells.begin()) : kNone;
    };
    static constexpr Cell kDirs[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    next.assign(n, {kNone, kNone, kNone, kNone});
    letter.assign(n, 0);
    visited.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
      for (size_t d = 0; d < 4; ++d) {
        // Neighbours one step beyond the coordinate range do not exist.
        const int64_t nx = int64_t(cells[i].x) + kDirs[d].x, ny = int64_t(cells[i].y) + kDirs[d].y;
        if (nx < INT32_MIN || nx > INT32_MAX || ny < INT32_MIN || ny > INT32_MAX) continue;
        next[i][d] = indexOf(Cell{int32_t(nx), int32_t(ny)});
      }
      if (auto it = grid.find(cells[i]); it != grid.end()) letter[i] = it->second.letter;
    }
  }
  // The same depth-first search as SearchFrom: up, down, left, right.
  bool Search(int32_t i, std::u16string_view word, size_t idx) {
    if (idx == word.size()) return true;
    if (i == kNone || visited[size_t(i)]) return false;
    const char16_t l = letter[size_t(i)];
    if (l != 0 && l != word[idx]) return false;
    visited[size_t(i)] = 1;
    bool found = false;
    for (size_t d = 0; d < 4 && !found; ++d) found = Search(next[size_t(i)][d], word, idx + 1);
    visited[size_t(i)] = 0;
    return found;
  }
};

}  // namespace

struct GameManager::PlacementCache {
  CellGraph graph;
  uint64_t version = 0;
  std::u16string upper;  // the word being judged, upper-cased; kept for its memory
};

bool GameManager::CanPlaceWord(std::u16string_view word) const {
  if (!placementCache_) placementCache_ = std::make_shared<PlacementCache>();
  PlacementCache& cache = *placementCache_;
  ToUpper16(word, cache.upper);
  const std::u16string_view w = cache.upper;
  if (_boardCells.empty()) return false;
  if (w.empty()) return true;                       // every playable cell matches an empty word at once
  if (w.size() > _boardCells.size()) return false;  // a path needs a distinct cell per letter
  // Letters and cells change far less often than cards are judged: the
  // graph is rebuilt only when they did.
  CellGraph& g = cache.graph;
  if (cache.version != _boardVersion) {
    g.Rebuild(_boardCells, _grid,
              _boardCells.size() + world().ComponentsOfType<ActivationIndicator>().size());
    cache.version = _boardVersion;
  }
  for (size_t i = 0; i < g.cells.size(); ++i) {
    const char16_t l = g.letter[i];
    if (l != 0 && l != w[0]) continue;
    if (g.Search(int32_t(i), w, 0)) return true;
  }
  return false;
}

bool GameManager::SearchFrom(Cell cell, std::u16string_view word, size_t idx, std::set<Cell>& visited) const {
  if (idx == word.size()) return true;
  if (!IsCellAllowed(cell) || visited.count(cell)) return false;
  if (auto it = _grid.find(cell); it != _grid.end() && it->second.letter != word[idx]) return false;
  visited.insert(cell);
  static constexpr Cell kDirs[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  for (const Cell& d : kDirs)
    if (SearchFrom(cell + d, word, idx + 1, visited)) return true;
  visited.erase(cell);
  return false;
}

}  // namespace qs::game
