// The background colour by level.
#include "tests/game/LevelsFixture.h"

namespace qs::game::test {
namespace {

const std::vector<Color> kFour{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};

class Theme : public LevelsTest {
 protected:
  ThemeManager* MakeTheme(int group, std::vector<Color> colors) {
    world.BeginCreationBatch();
    ThemeManager* t = world.CreateObject("Theme")->AddComponent<ThemeManager>();
    t->changeColorEveryNLevels = group;
    t->backgroundColors = std::move(colors);
    world.EndCreationBatch();
    return t;
  }
};

TEST_F(Theme, ColoursFollowTheLevelGroupsAndCycle) {
  struct Case {
    int group, level, colour;
  };
  ThemeManager* three = MakeTheme(3, kFour);
  for (const Case& c : {Case{3, 1, 0},
                        {3, 3, 0},
                        {3, 4, 1},
                        {3, 6, 1},
                        {3, 7, 2},
                        {3, 9, 2},
                        {3, 10, 3},
                        {3, 12, 3},
                        {3, 13, 0},
                        {3, 15, 0},
                        {3, 0, 0}})
    EXPECT_EQ(three->GetColorForLevel(c.level), kFour[size_t(c.colour)]) << "level " << c.level;
  three->changeColorEveryNLevels = 1;
  for (int level = 1; level <= 8; ++level)
    EXPECT_EQ(three->GetColorForLevel(level), kFour[size_t((level - 1) % 4)]) << "level " << level;
}

TEST_F(Theme, EveryStepOfAColourChoiceIsLogged) {
  ThemeManager* t = MakeTheme(3, kFour);
  LogCapture log;
  t->GetColorForLevel(5);
  const std::vector<std::string> expected{
      "[ThemeManager.GetColorForLevel] Otrzymano prośbę o kolor dla poziomu: 5",
      "[ThemeManager.GetColorForLevel] Obliczenia: (levelNumber(5) - 1) / changeColorEveryNLevels(3) = "
      "colorGroupIndex(1)",
      "[ThemeManager.GetColorForLevel] Obliczenia: colorGroupIndex(1) % backgroundColors.Count(4) = finalny "
      "colorIndex(1)",
      "[ThemeManager.GetColorForLevel] Zwracam kolor z indeksu 1: " + ThemeManager::ColorText(kFour[1])};
  ASSERT_EQ(log.Lines().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(log.Lines()[i], (LogLine{LogLevel::Debug, expected[i]}));
}

TEST_F(Theme, ANegativeLevelGivesRedAndTheCriticalLine) {
  ThemeManager* t = MakeTheme(3, kFour);
  LogCapture log;
  EXPECT_EQ(t->GetColorForLevel(-3), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error,
                   "!!! [ThemeManager.GetColorForLevel] BŁĄD KRYTYCZNY: Obliczony indeks (-1) jest poza "
                   "zakresem listy kolorów (rozmiar: 4). Zwracam czerwony."));
}

TEST_F(Theme, AGroupSizeOfZeroBecomesOne) {
  ThemeManager* t = MakeTheme(0, kFour);
  EXPECT_EQ(t->changeColorEveryNLevels, 1);
}

TEST_F(Theme, LevelScenesTakeTheirColourAndOtherScenesKeepTheirOwn) {
  UseLevels(4);
  withTheme = true;
  palette = kFour;
  LogCapture log;
  Start("Other");
  EXPECT_EQ(world.MainCamera()->backgroundColor, sceneColor);
  EXPECT_TRUE(
      log.Contains(LogLevel::Debug,
                   "[ThemeManager.ApplyThemeToCamera] Scena nie jest poziomem. Przerywam zmianę koloru."));
  log.Clear();
  LevelManager::Instance()->LoadSpecificLevel(4);
  Step();
  EXPECT_EQ(world.MainCamera()->backgroundColor, kFour[1]);
  for (const std::string& line :
       {std::string(
            "--- [ThemeManager] ZDARZENIE: OnSceneLoaded. Załadowano scenę 'Level_04'. Uruchamiam zmianę "
            "motywu. ---"),
        std::string("[ThemeManager.ApplyThemeToCamera] Rozpoczynam próbę ustawienia koloru kamery."),
        std::string("[ThemeManager.ApplyThemeToCamera] BuildIndex załadowanej sceny 'Level_04' to: 5"),
        std::string(
            "[ThemeManager.ApplyThemeToCamera] Pobrany numer poziomu z LevelManager dla buildIndex 5: 4"),
        "[ThemeManager.ApplyThemeToCamera] USTAWIAM KOLOR TŁA KAMERY 'Main Camera' NA: " +
            ThemeManager::ColorText(kFour[1])})
    EXPECT_TRUE(log.Contains(LogLevel::Debug, line)) << line;
}

TEST_F(Theme, WithoutALevelManagerTheCameraKeepsItsColour) {
  UseLevels(2);
  withSystems = false;
  extraScene = [this](const std::string&) {
    ThemeManager* t = world.CreateObject("Theme")->AddComponent<ThemeManager>();
    t->backgroundColors = kFour;
  };
  LogCapture log;
  Start("Level_01");
  EXPECT_EQ(world.MainCamera()->backgroundColor, sceneColor);
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "!!! [ThemeManager.ApplyThemeToCamera] NIE ZNALEZIONO LEVEL MANAGERA!"));
}

TEST_F(Theme, AnEmptyPaletteDisablesTheThemeForGood) {
  UseLevels(2);
  withTheme = true;  // with no colours
  LogCapture log;
  Start("Level_01");
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "!!! [ThemeManager] UWAGA: Lista kolorów (backgroundColors) jest PUSTA! Nie "
                           "będzie można zmienić tła."));
  ASSERT_TRUE(ThemeManager::Instance());
  EXPECT_FALSE(ThemeManager::Instance()->enabled());
  LevelManager::Instance()->LoadSpecificLevel(2);
  Step();
  EXPECT_EQ(world.MainCamera()->backgroundColor, sceneColor);
  EXPECT_FALSE(log.AnyContaining("ZDARZENIE"));
  LogCapture grey;
  EXPECT_EQ(ThemeManager::Instance()->GetColorForLevel(1), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(
      grey.Contains(LogLevel::Warning,
                    "[ThemeManager.GetColorForLevel] Lista kolorów jest pusta. Zwracam domyślny szary."));
}

}  // namespace
}  // namespace qs::game::test
