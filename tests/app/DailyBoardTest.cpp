// The daily board: the same opening for everyone on a day whatever the
// master seed, one scored attempt a day, a streak of consecutive days, a
// result to copy, and an endless run in progress kept aside while it plays.
#include <map>

#include "engine/core/Settings.h"
#include "game/daily/CalendarDate.h"
#include "game/daily/DailyChallenge.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/stats/PlayerStats.h"
#include "game/ui/DailyHud.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/words/LetterPicker.h"
#include "tests/app/EndlessPlay.h"

namespace qs::app::test {
namespace {

using game::CalendarDate;
using game::DailyChallenge;

class DailyBoard : public EndlessPlay {
 protected:
  void TearDown() override {
    EndlessPlay::TearDown();
    DailyChallenge::ResetForTests();
    game::SetTodayForRun(std::nullopt);
  }
  static void SetDay(const char* date) { game::SetTodayForRun(CalendarDate::Parse(date)); }
  // Today's daily from the endless board, as the menu's button does it.
  void StartDaily() {
    DailyChallenge::Enter();
    Reload();
    Wait(2.5f);
  }
  // What a player sees first: the bank, the cards and the board.
  std::string Opening() {
    std::string s = game::ToUtf8(game::LetterPicker::Instance()->ActiveLetterBankString()) + " |";
    for (size_t i = 0; i < cards().Cards().size(); ++i) s.append(" ").append(CardWord(int(i)));
    s.append(" | ").append(std::to_string(gm().BoardCells().size())).append(" cells");
    return s;
  }
  int Score() { return game::EndlessScoreManager::Instance()->CurrentScore(); }
  void PlaceFirstCard() {
    const std::string word = CardWord(0);
    TapCard(0);
    Drag(Row(1, word.size()));
    Wait(2.5f);
  }
  void LoseRun() {
    gm().LoseGame();
    Wait(1.5f);
  }
};

TEST_F(DailyBoard, ADateDealsOneOpeningWhateverTheMasterSeed) {
  std::map<std::string, std::string> firstOpening;
  for (const char* date : {"2027-01-04", "2027-01-05"})
    for (uint32_t masterSeed : {7u, 99u}) {
      SCOPED_TRACE(std::string(date) + " seed " + std::to_string(masterSeed));
      SetDay(date);
      Open(masterSeed);
      StartDaily();
      const std::string opening = Opening();
      if (firstOpening.count(date))
        EXPECT_EQ(opening, firstOpening[date]);
      else
        firstOpening[date] = opening;
      game.reset();
      DailyChallenge::ResetForTests();
    }
  EXPECT_NE(firstOpening["2027-01-04"], firstOpening["2027-01-05"]);
}

TEST_F(DailyBoard, OneScoredAttemptADayAndAStreakOfConsecutiveDays) {
  SetDay("2027-01-04");
  Open();
  StartDaily();
  EXPECT_TRUE(DailyChallenge::RunIsScored());
  PlaceFirstCard();
  const int firstScore = Score();
  ASSERT_GT(firstScore, 0);
  LoseRun();
  DailyChallenge::Record r = DailyChallenge::Today();
  EXPECT_TRUE(r.scored);
  EXPECT_EQ(r.todayScore, firstScore);
  EXPECT_EQ(r.best, firstScore);
  EXPECT_EQ(r.streak, 1);

  // The end screen copies the day's result.
  PressObject("CopyResultButton");
  Wait(0.5f);
  EXPECT_EQ(game->platform.ClipboardText(),
            "Quillsong daily 2027-01-04: " + std::to_string(firstScore) + " points, 1 word, 0 tiles");

  // Played again the same day: the same board, not scored, and it says so.
  Reload();
  Wait(2.5f);
  EXPECT_FALSE(DailyChallenge::RunIsScored());
  EXPECT_NE(game::DailyBanner::Text().find("not scored"), std::string::npos);
  PlaceFirstCard();
  PlaceFirstCard();
  LoseRun();
  r = DailyChallenge::Today();
  EXPECT_EQ(r.todayScore, firstScore) << "a replay never changes the day's result";
  EXPECT_EQ(r.best, firstScore);
  EXPECT_EQ(r.streak, 1);

  struct Day {
    const char* date;
    int streakAfter, bestStreakAfter;
  } days[] = {{"2027-01-05", 2, 2}, {"2027-01-06", 3, 3}, {"2027-01-09", 1, 3}};
  for (const Day& d : days) {
    SCOPED_TRACE(d.date);
    SetDay(d.date);
    StartDaily();
    EXPECT_TRUE(DailyChallenge::RunIsScored());
    LoseRun();
    r = DailyChallenge::Today();
    EXPECT_EQ(r.streak, d.streakAfter);
    EXPECT_EQ(r.bestStreak, d.bestStreakAfter);
  }
  // A day missed breaks the streak; the best streak stays.
  SetDay("2027-01-11");
  EXPECT_EQ(DailyChallenge::Today().streak, 0);
  EXPECT_EQ(DailyChallenge::Today().bestStreak, 3);
  EXPECT_EQ(game::PlayerStats::Read().runs, 5);
}

// "New run" on the daily gives the attempt up: after a move it ends with its
// score, as a lost run does; before any move it was never played.
TEST_F(DailyBoard, ANewRunEndsTheScoredAttemptOnlyOnceItWasPlayed) {
  SetDay("2027-01-04");
  Open();
  StartDaily();
  OpenMenu();
  PressObject("RestartButton");
  Wait(3);
  EXPECT_TRUE(DailyChallenge::RunIsScored()) << "nothing was played: the fresh start still counts";
  EXPECT_FALSE(DailyChallenge::Today().scored);

  PlaceFirstCard();
  const int score = Score();
  ASSERT_GT(score, 0);
  OpenMenu();
  PressObject("RestartButton");
  Wait(3);
  EXPECT_FALSE(DailyChallenge::RunIsScored());
  const DailyChallenge::Record r = DailyChallenge::Today();
  EXPECT_TRUE(r.scored);
  EXPECT_EQ(r.todayScore, score);
  EXPECT_EQ(r.streak, 1);
}

TEST_F(DailyBoard, TheEndlessRunInProgressIsKeptWhileTheDailyPlays) {
  SetDay("2027-01-04");
  Open();
  Wait(2.5f);
  PlaceFirstCard();
  const int endlessScore = Score();
  ASSERT_GT(endlessScore, 0);
  std::string endlessLetters;
  for (Cell c : Row(1, 4)) endlessLetters += LetterAt(c);

  OpenMenu();
  PressObject("DailyButton");
  Wait(2.5f);
  ASSERT_TRUE(DailyChallenge::Active());
  EXPECT_EQ(Score(), 0) << "a fresh daily board";
  EXPECT_EQ(LetterAt({1, 1}), '.');
  PlaceFirstCard();
  const int dailyScore = Score();

  OpenMenu();
  PressObject("DailyButton");  // now it leads back to the endless run
  Wait(2.5f);
  ASSERT_FALSE(DailyChallenge::Active());
  EXPECT_EQ(Score(), endlessScore);
  std::string letters;
  for (Cell c : Row(1, 4)) letters += LetterAt(c);
  EXPECT_EQ(letters, endlessLetters);

  // And the daily run is where it was left.
  OpenMenu();
  PressObject("DailyButton");
  Wait(2.5f);
  EXPECT_EQ(Score(), dailyScore);
  EXPECT_TRUE(DailyChallenge::RunIsScored()) << "the scored attempt goes on";
}

}  // namespace
}  // namespace qs::app::test
