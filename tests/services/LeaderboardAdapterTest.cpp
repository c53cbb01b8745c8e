// The game-services leaderboard adapter against no plugin and against the
// fake plugins: sign-in shared by queued requests, answers in order and once,
// every degraded path with its log line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameServicesTestSupport.h"
#include "game/services/AndroidPlayGamesLeaderboardService.h"

namespace qs::game {
namespace {

using Calls = std::vector<std::string>;
constexpr const char* kNoPlugin =
    "[Leaderboard][Android] Brak pluginu Google Play Games. Zainstaluj plugin v2 i skonfiguruj Android "
    "Setup.";
constexpr const char* kFirstSignInLine =
    "[Leaderboard][Android] EnsureAuthenticated | requestManualAuth=True | isAuthenticated=False | "
    "isAuthenticating=False";

class LeaderboardAdapterTest : public testing::GameServicesTest {
 protected:
  std::vector<bool> answers;
  ILeaderboardService::Completion Record() {
    return [this](bool ok) { answers.push_back(ok); };
  }
  std::vector<LogLine> AdapterLines() const { return Tagged("[Leaderboard][Android] "); }
};

TEST_F(LeaderboardAdapterTest, WithoutAPluginEveryPathSaysSoAndCompletesFalse) {
  for (const char* variant : {"", "version_only"}) {
    SCOPED_TRACE(*variant ? variant : "no plugin");
    if (*variant)
      Use(variant);
    else
      UseNone();
    log.Clear();
    answers.clear();
    AndroidPlayGamesLeaderboardService adapter;
    adapter.SubmitScore("CgkBoard", 42, Record());
    EXPECT_EQ(answers, std::vector<bool>{false});
    const std::vector<LogLine> submit = {
        {LogLevel::Info, kFirstSignInLine},
        {LogLevel::Warning, kNoPlugin},
        {LogLevel::Warning, "[Leaderboard][Android] Brak autoryzacji Play Games - score nie został wysłany."},
    };
    EXPECT_EQ(AdapterLines(), submit);

    log.Clear();
    adapter.ShowLeaderboard("CgkBoard");
    const std::vector<LogLine> show = {
        {LogLevel::Info, kFirstSignInLine},
        {LogLevel::Warning, kNoPlugin},
        {LogLevel::Warning,
         "[Leaderboard][Android] Brak autoryzacji Play Games - UI leaderboardu nie zostanie pokazane."},
    };
    EXPECT_EQ(AdapterLines(), show);

    // The missing-plugin warning comes at every attempt.
    log.Clear();
    adapter.Initialize();
    adapter.Initialize();
    EXPECT_EQ(log.Count(kNoPlugin), 2u);
    EXPECT_TRUE(adapter.pluginLookupCompleted());
    EXPECT_FALSE(adapter.pluginAvailable());
    EXPECT_FALSE(adapter.platformActivated());
    if (fake) {
      EXPECT_TRUE(fake->Calls().empty());
    }
  }
}

TEST_F(LeaderboardAdapterTest, BlankIdsAreRefusedBeforeAnythingElse) {
  Use("full");
  AndroidPlayGamesLeaderboardService adapter;
  adapter.SubmitScore(" \t", 10, Record());
  adapter.ShowLeaderboard("");
  EXPECT_EQ(answers, std::vector<bool>{false});
  const std::vector<LogLine> expected = {
      {LogLevel::Warning, "[Leaderboard][Android] Pusty leaderboard ID - pomijam SubmitScore."},
      {LogLevel::Warning, "[Leaderboard][Android] Pusty leaderboard ID - nie można otworzyć UI."},
  };
  EXPECT_EQ(AdapterLines(), expected);
  EXPECT_TRUE(fake->Calls().empty());
}

TEST_F(LeaderboardAdapterTest, TwoSubmissionsShareOneSignInAndAreAnsweredInOrderOnce) {
  Use("full");
  AndroidPlayGamesLeaderboardService adapter;
  adapter.Initialize();
  EXPECT_TRUE(adapter.platformActivated());
  adapter.SubmitScore("CgkBoard", 10, [this](bool ok) { answers.push_back(ok); });
  adapter.SubmitScore("CgkBoard", -5, [this](bool ok) { answers.push_back(!ok); });
  EXPECT_TRUE(adapter.isAuthenticating());
  EXPECT_EQ(fake->Calls(), (Calls{"activate", "manual sign-in"}));
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "[Leaderboard][Android] EnsureAuthenticated | requestManualAuth=True | "
                           "isAuthenticated=False | isAuthenticating=True"));

  ASSERT_TRUE(fake->Answer("Success"));
  EXPECT_TRUE(answers.empty());  // nothing reaches the game until the main thread drains
  Drain();
  EXPECT_TRUE(adapter.isAuthenticated());
  // A negative score goes out as 0.
  EXPECT_EQ(fake->Calls(), (Calls{"activate", "manual sign-in", "score CgkBoard 10", "score CgkBoard 0"}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Leaderboard][Android] Authenticate callback status=Success"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Leaderboard][Android] Logowanie do Google Play Games OK."));
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "[Leaderboard][Android] ReportScore start | leaderboardId='CgkBoard' | score=0"));

  ASSERT_TRUE(fake->AnswerFlag(true));
  ASSERT_TRUE(fake->AnswerFlag(false));
  Drain();
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  EXPECT_TRUE(log.Contains(
      LogLevel::Info, "[Leaderboard][Android] ReportScore success | leaderboardId='CgkBoard' | score=10"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "[Leaderboard][Android] ReportScore nie powiódł się dla ID: CgkBoard"));

  // Signed in now: the next one reports at once, with no sign-in of its own.
  adapter.SubmitScore("CgkBoard", 7, Record());
  EXPECT_EQ(fake->Calls().back(), "score CgkBoard 7");
  EXPECT_EQ(fake->Calls().size(), 5u);
}

TEST_F(LeaderboardAdapterTest, OnlySuccessInAnyLetterCaseSignsIn) {
  struct Case {
    const char* status;  // nullptr: the plugin gives no status
    bool signedIn;
  };
  const Case cases[] = {{"Success", true},   {"success", true},     {"SUCCESS", true}, {"sUcCeSs", true},
                        {"Canceled", false}, {"Successful", false}, {"", false},       {nullptr, false}};
  Use("full");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status ? c.status : "<null>");
    fake->Reset();
    log.Clear();
    answers.clear();
    AndroidPlayGamesLeaderboardService adapter;
    adapter.SubmitScore("CgkBoard", 3, Record());
    ASSERT_TRUE(fake->Answer(c.status));
    Drain();
    EXPECT_EQ(adapter.isAuthenticated(), c.signedIn);
    EXPECT_FALSE(adapter.isAuthenticating());
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, std::string("[Leaderboard][Android] Authenticate callback status=") +
                                         (c.status ? c.status : "<null>")));
    if (c.signedIn) {
      EXPECT_EQ(fake->Calls().back(), "score CgkBoard 3");
      EXPECT_TRUE(answers.empty());
    } else {
      EXPECT_EQ(answers, std::vector<bool>{false});
      EXPECT_TRUE(log.Contains(LogLevel::Warning,
                               "[Leaderboard][Android] Logowanie do Google Play Games nie powiodło się."));
      EXPECT_TRUE(
          log.Contains(LogLevel::Warning,
                       "[Leaderboard][Android] Brak autoryzacji Play Games - score nie został wysłany."));
    }
  }
}

TEST_F(LeaderboardAdapterTest, AFailedSignInDoesNotBlockTheNextAttempt) {
  Use("full");
  AndroidPlayGamesLeaderboardService adapter;
  adapter.SubmitScore("CgkBoard", 3, Record());
  fake->Answer("Canceled");
  Drain();
  adapter.SubmitScore("CgkBoard", 4, Record());
  EXPECT_EQ(fake->Calls(), (Calls{"activate", "manual sign-in", "manual sign-in"}));
  fake->Answer("Success");
  Drain();
  fake->AnswerFlag(true);
  Drain();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(LeaderboardAdapterTest, CompatibleSignInAloneStillSignsInAndOpensThePlainScreen) {
  Use("compat_only");
  AndroidPlayGamesLeaderboardService adapter;
  adapter.ShowLeaderboard("CgkBoard");
  EXPECT_EQ(fake->Calls(), (Calls{"activate", "compat sign-in"}));
  fake->AnswerFlag(true);
  Drain();
  EXPECT_EQ(fake->Calls(), (Calls{"activate", "compat sign-in", "show CgkBoard"}));
  const std::vector<LogLine> expected = {
      {LogLevel::Info, kFirstSignInLine},
      {LogLevel::Info, "[Leaderboard][Android] Starting manual authentication."},
      {LogLevel::Info, "[Leaderboard][Android] Starting automatic authentication."},
      {LogLevel::Info, "[Leaderboard][Android] Authenticate compat callback success=True"},
      {LogLevel::Info, "[Leaderboard][Android] Logowanie do Google Play Games OK."},
      {LogLevel::Info, "[Leaderboard][Android] ShowLeaderboardUI start | leaderboardId='CgkBoard'"},
      {LogLevel::Info, "[Leaderboard][Android] ShowLeaderboardUI invoked (no status callback available)."},
  };
  EXPECT_EQ(AdapterLines(), expected);
}

TEST_F(LeaderboardAdapterTest, TheScreenWithStatusReportsHowItClosed) {
  for (const char* variant : {"full", "no_ui_status"}) {
    SCOPED_TRACE(variant);
    Use(variant);
    log.Clear();
    AndroidPlayGamesLeaderboardService adapter;
    adapter.ShowLeaderboard("CgkBoard");
    fake->Answer("Success");
    Drain();
    if (std::string(variant) == "full") {
      EXPECT_EQ(fake->Calls().back(), "show with status CgkBoard");
      EXPECT_EQ(adapter.pendingLeaderboardUiCallbackId(), std::optional<std::string>("CgkBoard"));
      fake->Answer("Closed");
      Drain();
      EXPECT_FALSE(adapter.pendingLeaderboardUiCallbackId());
      EXPECT_TRUE(
          log.Contains(LogLevel::Info,
                       "[Leaderboard][Android] ShowLeaderboardUI callback | leaderboardId='CgkBoard' | "
                       "status=Closed"));
    } else {
      EXPECT_EQ(fake->Calls().back(), "show CgkBoard");
      EXPECT_TRUE(
          log.Contains(LogLevel::Info,
                       "[Leaderboard][Android] ShowLeaderboardUI invoked (no status callback available)."));
    }
  }
}

TEST_F(LeaderboardAdapterTest, RefusalsOfThePluginEndInTheirLogLineAndFalse) {
  struct Case {
    const char* name;
    const char* refuse;  // the operation that refuses with "boom", or nullptr
    bool activateGivesNothing;
    const char* line;
  };
  const Case cases[] = {
      {"activation refused", "activate", false, "[Leaderboard][Android] Błąd aktywacji Play Games: boom"},
      {"activation gives no instance", nullptr, true,
       "[Leaderboard][Android] Nie udało się aktywować Play Games platform."},
      {"sign-in refused", "manual sign-in", false, "[Leaderboard][Android] Błąd Authenticate (status): boom"},
      {"report refused", "score", false,
       "[Leaderboard][Android] ReportScore nie powiódł się dla ID: CgkBoard"},
  };
  Use("full");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake->Reset();
    if (c.refuse) fake->Refuse(c.refuse, "boom");
    fake->ActivateGivesNothing(c.activateGivesNothing);
    fake->SetMode(testing::FakePlugin::AtOnce);
    log.Clear();
    answers.clear();
    {
      AndroidPlayGamesLeaderboardService adapter;
      adapter.SubmitScore("CgkBoard", 5, Record());
      Drain();
    }
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.line));
  }
  // A refused screen is said once, and nothing waits for its status.
  fake->Reset();
  fake->Refuse("show", "no screen");
  fake->SetMode(testing::FakePlugin::AtOnce);
  AndroidPlayGamesLeaderboardService adapter;
  adapter.ShowLeaderboard("CgkBoard");
  Drain();
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "[Leaderboard][Android] Nie udało się otworzyć leaderboard UI: no screen"));
  EXPECT_FALSE(adapter.pendingLeaderboardUiCallbackId());
}

TEST_F(LeaderboardAdapterTest, AnswersGivenInsideTheCallOrTwiceArriveLaterAndOnce) {
  Use("full");
  fake->SetMode(testing::FakePlugin::AtOnce);
  fake->AnswerTwice(true);
  AndroidPlayGamesLeaderboardService adapter;
  adapter.SubmitScore("CgkBoard", 9, Record());
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(adapter.isAuthenticated());
  Drain();  // the sign-in answer; the report it starts is answered inside its call
  EXPECT_TRUE(adapter.isAuthenticated());
  EXPECT_TRUE(answers.empty());
  Drain();
  EXPECT_EQ(answers, std::vector<bool>{true});
  Drain();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(log.Count("[Leaderboard][Android] Logowanie do Google Play Games OK."), 1u);
}

TEST_F(LeaderboardAdapterTest, ADiscardedAdapterAnswersItsWaitersAndIgnoresLateAnswers) {
  Use("full");
  auto adapter = std::make_unique<AndroidPlayGamesLeaderboardService>();
  adapter->SubmitScore("CgkBoard", 11, Record());
  adapter->ShowLeaderboard("CgkBoard");
  adapter.reset();
  EXPECT_EQ(answers, std::vector<bool>{false});
  log.Clear();
  fake->Answer("Success");
  Drain();
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(fake->Calls(), (Calls{"activate", "manual sign-in"}));
  EXPECT_TRUE(AdapterLines().empty());
}

}  // namespace
}  // namespace qs::game
