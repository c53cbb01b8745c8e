// What a settings save costs the thread that calls it (the frame thread, on
// every point that beats the record): handing a snapshot to the settings
// writer, side by side with waiting until it is durably on disk, which is
// what every save cost the frame when the file was written there.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

namespace {

using namespace qs;

// A data folder of its own, gone afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qs-bench-settings-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// About what a played game keeps: switches, a colour theme, hints, records.
void FillLikeAPlayedGame(SettingsStore& store) {
  store.SetInt("SoundOn", 1);
  store.SetInt("MusicOn", 1);
  store.SetString("Language", "en");
  for (const char* c : {"R", "G", "B", "A"})
    store.SetFloat(std::string("Endless_BackgroundColor_") + c, 0.25f);
  store.SetInt("Endless_BackgroundColor_NIGHT", 0);
  for (const char* h : {"Picked", "Drawn", "MarkerTapped"}) store.SetInt(std::string("Endless_Hint_") + h, 1);
  for (int i = 0; i < 12; ++i) store.SetInt("Achievement_" + std::to_string(i), i);
}

void BM_SettingsSave(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const bool waitForDisk = state.range(0) != 0;
  const ScratchFolder folder;
  SettingsStore store(folder.Path());
  FillLikeAPlayedGame(store);
  std::int32_t score = 0;
  for (auto _ : state) {
    store.SetInt("Endless_HighScore", ++score);
    if (!store.Save()) state.SkipWithError("not saved");
    if (waitForDisk && !store.Flush()) state.SkipWithError("not written");
  }
  if (!store.Flush()) state.SkipWithError("not written");
}
BENCHMARK(BM_SettingsSave)
    ->ArgName("wait_for_disk")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
