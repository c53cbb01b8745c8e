// The letter supply's set-up costs: reading and filtering the word list, and
// building the opening pool. Both run while the play scene is created, so
// they must stay well inside a frame (target: under 20 ms each for a list of
// 100,000 words).
//
// The list is generated: 100,000 distinct words of 3 to 8 letters drawn with
// English letter frequencies, written lower-case with Windows line endings,
// plus a tenth as many lines the filter must drop or merge (duplicates in
// other cases, padded words, hyphens, digits, too short and too long ones).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/words/LetterPicker.h"

namespace {

using qs::game::LetterPicker;

constexpr int kWords = 100000;

std::string MakeWordList() {
  // Letter weights per thousand, roughly those of English text.
  static const int weights[26] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2,  8, 40, 24,
                                  67, 75, 19, 1,  60,  63, 91, 28, 10, 24, 2, 20, 1};
  std::mt19937 gen(20240611);
  std::discrete_distribution<int> letter(std::begin(weights), std::end(weights));
  std::unordered_set<std::string> seen;
  std::string text;
  text.reserve(size_t(kWords) * 9);
  int count = 0;
  while (count < kWords) {
    const int len = 3 + int(gen() % 6);
    std::string w;
    for (int i = 0; i < len; ++i) w.push_back(char('a' + letter(gen)));
    if (!seen.insert(w).second) continue;
    text += w + "\r\n";
    ++count;
    if (count % 10 == 0) {
      switch ((count / 10) % 6) {
        case 0:
          text += "  " + w + " \r\n";
          break;
        case 1:
          for (char& c : w) c = char(c - 32);
          text += w + "\r\n";
          break;
        case 2:
          text += w + "-" + w + "\r\n";
          break;
        case 3:
          text += "x1\r\n";
          break;
        case 4:
          text += w + w + "\r\n";
          break;
        default:
          text += "\r\n";
          break;
      }
    }
  }
  return text;
}

// A fresh world and picker for each benchmark run: a case that changes the
// picker (the set-up cases replace it with one of another start bank) must
// not change what the next case measures, whatever order they run in.
class LetterBench {
 public:
  LetterBench() {
    qs::Log::SetConsoleEnabled(false);
    qs::game::RegisterLetterPicker();
    dir_ = std::filesystem::temp_directory_path() / "qs_bench_letters";
    std::filesystem::create_directories(dir_);
    static const std::string words = MakeWordList();
    std::ofstream(dir_ / "words.txt", std::ios::binary) << words;
    world.assetsDir = dir_.string();
    world.BeginCreationBatch();
    picker = world.CreateObject("Letters")->AddComponent<LetterPicker>();
    picker->dictionaryFile = "words.txt";
    picker->MAX_LEN = 8;
    picker->debugLogState = false;
    world.EndCreationBatch();
  }
  ~LetterBench() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  LetterBench(const LetterBench&) = delete;
  LetterBench& operator=(const LetterBench&) = delete;

  qs::World world;
  LetterPicker* picker = nullptr;

 private:
  std::filesystem::path dir_;
};

void BM_LoadAndFilterWordList(benchmark::State& state) {
  LetterBench b;
  LetterPicker* p = b.picker;
  size_t words = 0;
  for (auto _ : state) {
    auto list = p->LoadDictionaryFilteredToAlphabet(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    words = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["words"] = double(words);
}
BENCHMARK(BM_LoadAndFilterWordList)->Unit(benchmark::kMillisecond);

// The worst case: every word of the list is spellable, so the pair search
// sees all 100,000 (the full list of ordered pairs would hold ten billion).
void BM_OpeningPoolWholeList(benchmark::State& state) {
  LetterBench b;
  LetterPicker* p = b.picker;
  const auto pool = p->LoadDictionaryFilteredToAlphabet(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  qs::SharedRandom().Seed(1);
  for (auto _ : state) {
    const bool built = p->TryCreateShuffledTopPool(pool);
    benchmark::DoNotOptimize(built);
  }
  state.counters["words"] = double(pool.size());
}
BENCHMARK(BM_OpeningPoolWholeList)->Unit(benchmark::kMillisecond);

// A start bank of the ten most frequent letters: a realistic opening.
void BM_OpeningPoolTenLetterBank(benchmark::State& state) {
  LetterBench b;
  LetterPicker* p = b.picker;
  const auto pool = p->LoadDictionaryFilteredToAlphabet(u"ETAOINSHRD");
  qs::SharedRandom().Seed(1);
  for (auto _ : state) {
    const bool built = p->TryCreateShuffledTopPool(pool);
    benchmark::DoNotOptimize(built);
  }
  state.counters["words"] = double(pool.size());
}
BENCHMARK(BM_OpeningPoolTenLetterBank)->Unit(benchmark::kMillisecond);

// The whole set-up as a scene does it (Awake): list, letter index, start
// bank and opening pool, for the default bank of five letters and for a bank
// holding every letter.
void BM_SetUp(benchmark::State& state) {
  LetterBench b;
  const int startLetters = int(state.range(0));
  size_t pool = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.world.BeginCreationBatch();
    qs::GameObject* o = b.world.CreateObject("SetUp");
    LetterPicker* p = o->AddComponent<LetterPicker>();
    p->dictionaryFile = "words.txt";
    p->MAX_LEN = 8;
    p->startLettersCount = startLetters;
    p->debugLogState = false;
    b.world.Destroy(&b.picker->gameObject());  // frees the single-instance slot
    b.world.FlushDestroyed();
    state.ResumeTiming();
    b.world.EndCreationBatch();  // Awake: the set-up
    state.PauseTiming();
    pool = p->AvailableWords().size();
    b.picker = p;
    state.ResumeTiming();
  }
  state.counters["pool"] = double(pool);
}
BENCHMARK(BM_SetUp)->Arg(5)->Arg(26)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
