// The placement test runs for every card on every refresh of the card
// states. This measures one refresh (six cards) on a 9 x 9 board half filled
// with letters, words of up to 8 letters, some of which fit nowhere, beside
// the plain depth-first search the test must agree with.
#include <benchmark/benchmark.h>

#include <random>
#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Grid.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/GameManager.h"
#include "game/board/Tile.h"

namespace qs::game {
void RegisterGameComponents();
}

namespace {

using namespace qs;
using namespace qs::game;

struct Board {
  World world;
  GameManager* gm = nullptr;
  std::vector<std::u16string> words;

  Board() {
    Log::SetConsoleEnabled(false);
    RegisterEngineComponents();
    RegisterGameComponents();
    world.BeginCreationBatch();
    GameObject* b = world.CreateObject("Board");
    b->AddComponent<Grid>();
    b->AddComponent<Tilemap>();
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y) {
        GameObject* t = world.CreateObject("Tile", b);
        t->SetLocalPosition({x + 0.5f, y + 0.5f, 0});
        t->AddComponent<Tile>();
      }
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    world.EndCreationBatch();
    // Half the cells get a letter, written through the commit path.
    std::mt19937 rng(42);
    const char16_t letters[] = u"AEIORSTLN";
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y) {
        if (rng() % 2) continue;
        gm->SetCurrentWord(std::optional<std::u16string>(std::u16string(1, letters[rng() % 9])));
        gm->CommitPreviewToGrid({{x, y}});
      }
    // Six cards: fitting words, long ones, and some that fit nowhere.
    words = {u"STONE", u"RAILS", u"TOASTER", u"ZZYZX", u"QUIXOTIC", u"LISTEN"};
  }
};

bool Reference(const GameManager& gm, const std::u16string& w) {
  for (const Cell& c : gm.BoardCells()) {
    auto it = gm.Grid().find(c);
    if (it != gm.Grid().end() && it->second.letter != w[0]) continue;
    std::set<Cell> visited;
    if (gm.SearchFrom(c, w, 0, visited)) return true;
  }
  return false;
}

void BM_CardRefresh_CanPlaceWord(benchmark::State& state) {
  Board b;
  for (auto _ : state) {
    int fits = 0;
    for (const auto& w : b.words) fits += b.gm->CanPlaceWord(w) ? 1 : 0;
    benchmark::DoNotOptimize(fits);
  }
  state.SetLabel("six cards per iteration");
}
BENCHMARK(BM_CardRefresh_CanPlaceWord)->Unit(benchmark::kMicrosecond);

void BM_CardRefresh_PlainSearch(benchmark::State& state) {
  Board b;
  for (auto _ : state) {
    int fits = 0;
    for (const auto& w : b.words) fits += Reference(*b.gm, w) ? 1 : 0;
    benchmark::DoNotOptimize(fits);
  }
  state.SetLabel("six cards per iteration");
}
BENCHMARK(BM_CardRefresh_PlainSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
