// Drawing a word across the board, and the placement test that the card
// queue and the end-of-run check use.
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/board/GameManager.h"
#include "game/board/LetterVisuals.h"
#include "game/words/WordSelector.h"

namespace qs::game {

void GameManager::SetCurrentWord(const std::optional<std::u16string>& w) {
  _currentWord = w ? std::optional<std::u16string>(ToUpper16(*w)) : std::nullopt;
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
  if (cell == _lastCell || !IsAdjacent(cell, _lastCell) || !IsCellAllowed(cell)) return;
  if (_path.size() >= 2 && cell == _path[_path.size() - 2]) {
    Backtrack();
    return;
  }
  const bool inPath = std::find(_path.begin(), _path.end(), cell) != _path.end();
  if (!inPath && _currentWord && size_t(_nextLetterIdx) < _currentWord->size()) AddPreviewLetter(cell);
}

void GameManager::RecolorPreview() {
  const Color c = _mismatchCnt <= 0 ? previewColor : previewErrorColor;
  for (auto& p : _previewLetters)
    if (GameObject* o = p.get()) SetLetterColor(*o, c);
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

void GameManager::EndDraw() {
  _isDrawing = false;
  if (_currentWord && size_t(_nextLetterIdx) == _currentWord->size() && _mismatchCnt == 0) {
    NotifyMoveCommitted();
    const std::vector<Cell> placedPath = _path;
    CommitPreviewToGrid(placedPath);
    PlayPlacedWave(placedPath);
    LaunchPointPopups(placedPath);
    if (WordSelector* ws = WordSelector::Instance()) ws->RemoveSelectedCard();
    _currentWord.reset();
  } else {
    SoundManager::Play(SfxID::LetterPreviewCancel, 1);
  }
  DestroyPreviewLetters();
  _path.clear();
  _mismatchFlags.clear();
  _nextLetterIdx = 0;
  _mismatchCnt = 0;
}

// --- the placement test ---

bool GameManager::CanPlaceWord(std::string_view word) const { return CanPlaceWord(FromUtf8(word)); }

namespace {

// The board flattened into its bounding box for the placement search: it runs
// for every card on every refresh, so it must not allocate per step.
struct DenseBoard {
  int32_t x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<char16_t> letter;  // 0: empty
  std::vector<uint8_t> allowed;  // playable
  std::vector<uint8_t> visited;

  int Index(int32_t x, int32_t y) const {
    if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) return -1;
    return (y - y0) * w + (x - x0);
  }
  // The same depth-first search as SearchFrom: up, down, left, right.
  bool Search(int32_t x, int32_t y, std::u16string_view word, size_t idx) {
    if (idx == word.size()) return true;
    const int i = Index(x, y);
    if (i < 0 || !allowed[size_t(i)] || visited[size_t(i)]) return false;
    const char16_t l = letter[size_t(i)];
    if (l != 0 && l != word[idx]) return false;
    visited[size_t(i)] = 1;
    if (Search(x, y + 1, word, idx + 1) || Search(x, y - 1, word, idx + 1) ||
        Search(x - 1, y, word, idx + 1) || Search(x + 1, y, word, idx + 1)) {
      visited[size_t(i)] = 0;
      return true;
    }
    visited[size_t(i)] = 0;
    return false;
  }
};

}  // namespace

struct GameManager::PlacementCache {
  DenseBoard board;
  uint64_t version = 0;
};

bool GameManager::CanPlaceWord(std::u16string_view word) const {
  const std::u16string w = ToUpper16(word);
  if (_boardCells.empty()) return false;
  if (w.empty()) return true;                       // every playable cell matches an empty word at once
  if (w.size() > _boardCells.size()) return false;  // a path needs a distinct cell per letter
  // Letters and cells change far less often than cards are judged: the flat
  // board is rebuilt only when they did.
  if (!placementCache_) placementCache_ = std::make_shared<PlacementCache>();
  PlacementCache& cache = *placementCache_;
  DenseBoard& b = cache.board;
  if (cache.version != _boardVersion) {
    int32_t x1 = _boardCells.begin()->x, y1 = _boardCells.begin()->y;
    b.x0 = x1;
    b.y0 = y1;
    for (const Cell& c : _boardCells) {
      b.x0 = std::min(b.x0, c.x), b.y0 = std::min(b.y0, c.y);
      x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    b.w = x1 - b.x0 + 1;
    b.h = y1 - b.y0 + 1;
    const size_t n = size_t(b.w) * size_t(b.h);
    b.letter.assign(n, 0);
    b.allowed.assign(n, 0);
    b.visited.assign(n, 0);
    for (const Cell& c : _boardCells) b.allowed[size_t(b.Index(c.x, c.y))] = 1;
    for (const auto& [c, ci] : _grid)
      if (int i = b.Index(c.x, c.y); i >= 0) b.letter[size_t(i)] = ci.letter;
    cache.version = _boardVersion;
  }
  for (const Cell& c : _boardCells) {
    const char16_t l = b.letter[size_t(b.Index(c.x, c.y))];
    if (l != 0 && l != w[0]) continue;
    if (b.Search(c.x, c.y, w, 0)) return true;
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
