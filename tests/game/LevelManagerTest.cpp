// The level list, saved progress, level loads and the start-up scene.
#include "game/levels/GameInitializer.h"
#include "tests/game/LevelsFixture.h"

namespace qs::game::test {
namespace {

int StoredInt(const char* key) { return Settings().HasKey(key) ? Settings().GetInt(key) : -1; }

TEST_F(LevelsTest, LevelsAreNumberedInBuildOrderAndALoadRecordsTheLastPlayed) {
  UseBuild({"Loader", "Other", "Level_01", "X", "Y", "Level_02", "Z", "Level_03"});
  withSystems = false;
  extraScene = [this](const std::string& name) {
    if (name == "Other") AddSystems();
  };
  Start("Other");
  LevelManager* lm = LevelManager::Instance();
  ASSERT_TRUE(lm);
  EXPECT_EQ(lm->LevelBuildIndices(), (std::vector<int>{2, 5, 7}));
  EXPECT_EQ(lm->TotalLevelCount(), 3);
  for (auto [index, level] : {std::pair{2, 1}, {5, 2}, {7, 3}, {0, -1}, {6, -1}})
    EXPECT_EQ(lm->GetLevelNumberFromBuildIndex(index), level) << index;
  EXPECT_EQ(lm->CurrentLevelNumber(), 1);
  EXPECT_EQ(StoredInt(LevelManager::LastPlayedLevelPrefsKey), -1) << "no level loaded yet";

  LogCapture log;
  lm->LoadSpecificLevel(2);
  Step();
  EXPECT_EQ(world.ActiveSceneBuildIndex(), 5);
  EXPECT_EQ(lm->CurrentLevelNumber(), 2);
  EXPECT_EQ(StoredInt(LevelManager::LastPlayedLevelPrefsKey), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[LevelManager] Zapisano ostatnio grany poziom: 2"));

  // Numbers outside 1..N are ignored without a word.
  log.Clear();
  for (int n : {0, 4, -1}) lm->LoadSpecificLevel(n);
  Step();
  EXPECT_EQ(world.ActiveSceneBuildIndex(), 5);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelsTest, LevelSceneNamesHaveAtLeastTwoDigits) {
  EXPECT_EQ(LevelManager::LevelSceneName("Level_", 7), "Level_07");
  EXPECT_EQ(LevelManager::LevelSceneName("Level_", 12), "Level_12");
  EXPECT_EQ(LevelManager::LevelSceneName("Level_", 123), "Level_123");
}

TEST_F(LevelsTest, AFreshInstallStartsAtLevelOneFromTheLoader) {
  UseLevels(3);
  LogCapture log;
  Start("Loader");
  LevelManager* lm = LevelManager::Instance();
  ASSERT_TRUE(lm);
  EXPECT_EQ(lm->HighestLevelUnlocked(), 1);
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "Wczytano postęp (TRYB NORMALNY). Najwyższy odblokowany poziom: 1"));
  EXPECT_TRUE(log.Contains(
      LogLevel::Info, "[LevelManager] Inicjalizacja gry. Tryb testowy: False. Ładowanie sceny: Level_01"));
  Step();
  EXPECT_EQ(world.ActiveSceneName(), "Level_01");
  EXPECT_EQ(StoredInt(LevelManager::LastPlayedLevelPrefsKey), 1);
  EXPECT_EQ(LevelManager::Instance(), lm) << "the level scene's own copy removed itself";
}

TEST_F(LevelsTest, TheLoaderResumesTheLastPlayedLevelEveryTimeItOpens) {
  UseLevels(3);
  SetProgress(3, 3);
  Start("Loader");
  Step();
  EXPECT_EQ(world.ActiveSceneName(), "Level_03");
  // Back from the endless game: the start-up scene opens again.
  world.LoadScene("Other");
  Step(2);
  world.LoadScene("Loader");
  Step(2);
  EXPECT_EQ(world.ActiveSceneName(), "Level_03");
}

TEST_F(LevelsTest, AStoredLevelThatNoLongerExistsStartsLevelOne) {
  UseLevels(3);
  SetProgress(9, 9);
  LogCapture log;
  Start("Loader");
  Step();
  EXPECT_EQ(world.ActiveSceneName(), "Level_01");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[LevelManager] Poziom 9 nie istnieje. Ładuję poziom 1."));
}

TEST_F(LevelsTest, NextLevelUnlocksBeforeLoadingAndTheLastLevelWrapsOnlyWhenAllAreOpen) {
  UseLevels(3);
  Start("Level_02");
  LevelManager* lm = LevelManager::Instance();
  LogCapture log;
  lm->LoadNextLevel();
  EXPECT_EQ(lm->HighestLevelUnlocked(), 3) << "unlocked before the load";
  EXPECT_EQ(StoredInt(LevelManager::HighestLevelPrefsKey), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Zapisano postęp. Najwyższy odblokowany poziom: 3"));
  Step();
  EXPECT_EQ(world.ActiveSceneName(), "Level_03");

  // Every level open: the last one is followed by the first.
  lm->LoadNextLevel();
  Step();
  EXPECT_EQ(world.ActiveSceneName(), "Level_01");
  EXPECT_EQ(lm->HighestLevelUnlocked(), 3) << "unlocking never lowers the highest level";
}

// Past the last level with others still locked (reached by opening the
// last level directly), the first of them follows; staying would leave the
// player on a covered screen. The level just won counts as open.
struct LastLevelCase {
  int levels, highest;
  const char* next;
};
class LastLevelWon : public LevelsTest, public ::testing::WithParamInterface<LastLevelCase> {};

TEST_P(LastLevelWon, GoesToTheFirstLockedLevelOrBackToTheFirst) {
  const LastLevelCase c = GetParam();
  UseLevels(c.levels);
  SetProgress(c.highest);
  Start(LevelManager::LevelSceneName("Level_", c.levels));
  LogCapture log;
  LevelManager::Instance()->LoadNextLevel();
  Step();
  EXPECT_EQ(world.ActiveSceneName(), c.next);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Koniec odblokowanych poziomów."));
}

INSTANTIATE_TEST_SUITE_P(Levels, LastLevelWon,
                         ::testing::Values(LastLevelCase{4, 2, "Level_03"}, LastLevelCase{3, 2, "Level_01"},
                                           LastLevelCase{3, 1, "Level_02"}));

TEST_F(LevelsTest, TestModeUnlocksEveryLevelAndWritesNothing) {
  UseLevels(4);
  testMode = true;
  LogCapture log;
  Start("Loader");
  LevelManager* lm = LevelManager::Instance();
  EXPECT_EQ(lm->HighestLevelUnlocked(), 4);
  EXPECT_FALSE(lm->IsProgressionLockingEnabled());
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "Postęp zignorowany (TRYB TESTOWY). Wszystkie 4 poziomów odblokowane."));
  EXPECT_TRUE(log.Contains(
      LogLevel::Info, "[LevelManager] Inicjalizacja gry. Tryb testowy: True. Ładowanie sceny: Level_01"));
  Step();
  lm->LoadNextLevel();
  Step();
  lm->LoadSpecificLevel(4);
  Step();
  lm->UnlockNextLevel(5);
  EXPECT_EQ(world.ActiveSceneName(), "Level_04");
  EXPECT_FALSE(Settings().HasKey(LevelManager::LastPlayedLevelPrefsKey));
  EXPECT_FALSE(Settings().HasKey(LevelManager::HighestLevelPrefsKey));
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
}

TEST_F(LevelsTest, WithoutLevelScenesEveryLoadWarnsAndTheLoaderStays) {
  UseBuild({"Loader", "Other"});
  LogCapture log;
  Start("Loader");
  LevelManager* lm = LevelManager::Instance();
  EXPECT_EQ(lm->HighestLevelUnlocked(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "LevelManager: Nie znaleziono scen z prefixem 'Level_' w Build Settings."));
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning,
                   "[LevelManager] Brak scen z prefixem 'Level_'. Pomijam automatyczne ładowanie poziomu."));
  lm->LoadNextLevel();
  lm->LoadSpecificLevel(2);
  lm->ReloadCurrentLevel();
  Step();
  EXPECT_EQ(world.ActiveSceneName(), "Loader");
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning,
                   "[LevelManager] Nie można załadować następnego poziomu. Brak scen z prefixem 'Level_'."));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "[LevelManager] Nie można załadować poziomu 2. Brak scen z prefixem 'Level_'."));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "[LevelManager] Nie można przeładować poziomu. Brak scen z prefixem 'Level_'."));
}

TEST_F(LevelsTest, ReloadGoesThroughTheFaderAndResetForgetsTheProgress) {
  UseLevels(3);
  withFader = true;
  SetProgress(3);
  Start("Level_02");
  Seconds(1);  // the opening fade is over
  LevelManager* lm = LevelManager::Instance();
  ScreenOverlayFader* fader = ScreenOverlayFader::Instance();
  ASSERT_EQ(fader->State(), FaderState::Idle);
  const int handle = world.ActiveSceneHandle();
  lm->ReloadCurrentLevel();
  EXPECT_EQ(fader->State(), FaderState::FadingIn);
  Step();
  EXPECT_EQ(world.ActiveSceneHandle(), handle) << "the screen is covered first";
  Seconds(0.6f);
  EXPECT_NE(world.ActiveSceneHandle(), handle);
  EXPECT_EQ(world.ActiveSceneName(), "Level_02");

  lm->ResetLevelProgress();
  EXPECT_EQ(lm->HighestLevelUnlocked(), 1);
  EXPECT_FALSE(Settings().HasKey(LevelManager::HighestLevelPrefsKey));
  EXPECT_FALSE(Settings().HasKey(LevelManager::LastPlayedLevelPrefsKey));
}

TEST_F(LevelsTest, GameInitializerLoadsTheLastPlayedLevelByName) {
  UseLevels(3);
  withSystems = false;
  SetProgress(3, 3);
  struct Case {
    bool loadLast;
    const char* scene;
  };
  for (const Case& c : {Case{true, "Level_03"}, Case{false, "Level_01"}}) {
    extraScene = [&c, this](const std::string& name) {
      if (name == "Loader")
        world.CreateObject("Init")->AddComponent<GameInitializer>()->loadLastLevelOnStart = c.loadLast;
    };
    LogCapture log;
    Start("Loader");
    Step();
    EXPECT_EQ(world.ActiveSceneName(), c.scene);
    EXPECT_TRUE(log.Contains(
        LogLevel::Info, std::string("[GameInitializer] Inicjalizacja gry. Ładowanie sceny: ") + c.scene));
  }
}

}  // namespace
}  // namespace qs::game::test
