// The online services as the game builds them, over the fake plugins: the
// leaderboard service reaching the adapter, achievements reported through the
// social interface the adapter activates, answers from other threads, late
// answers after a reconfiguration, and the example plugin in tools/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameServicesTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/board/EndlessAchievementController.h"
#include "game/services/AndroidPlayGamesLeaderboardService.h"
#include "game/services/GameServicesPump.h"
#include "game/services/GameServicesSocialPlatform.h"
#include "game/services/SocialPlatformAchievementService.h"

namespace qs::game {
namespace {

using Calls = std::vector<std::string>;
using A = EndlessAchievementType;
constexpr const char* kLastUploaded = "Leaderboard_LastUploaded_Android_endless_main";

class GameServicesFlowTest : public testing::GameServicesTest {
 protected:
  void ConfigureBoard() {
    LeaderboardConfigEntry e;
    e.androidLeaderboardId = "CgkBoard";
    LeaderboardService::Configure({e});
  }
  void Store(const char* key, int value) {
    Settings().SetInt(key, value);
    Settings().Save();
  }
  // Answers the sign-in the first use starts, and drains.
  void SignIn() {
    ASSERT_TRUE(fake->Answer("Success"));
    Drain();
  }
};

TEST_F(GameServicesFlowTest, TheMenusLeaderboardEntryReachesThePluginsScreen) {
  Use("full");
  ConfigureBoard();
  Store("Endless_HighScore", 120);
  Store(kLastUploaded, 80);
  LeaderboardService::ShowNativeLeaderboard("endless_main");
  ASSERT_NE(dynamic_cast<AndroidPlayGamesLeaderboardService*>(LeaderboardService::Service()), nullptr);
  SignIn();
  // The local best that never reached the board goes first, then the screen opens.
  EXPECT_EQ(fake->Calls(),
            (Calls{"activate", "manual sign-in", "score CgkBoard 120", "show with status CgkBoard"}));
  fake->AnswerFlag(true);
  Drain();
  EXPECT_EQ(settings.StoredInt(kLastUploaded), 120);
}

TEST_F(GameServicesFlowTest, EveryRunScoreAboveZeroIsSentAndOnlyAHigherConfirmedOneStored) {
  struct Case {
    const char* name;
    int score;
    bool confirmed;
    const char* sent;  // nullptr: nothing sent
    int storedAfter;
  };
  const Case cases[] = {
      {"zero is not sent", 0, true, nullptr, 80},
      {"below the stored value still sent, store kept", 57, true, "score CgkBoard 57", 80},
      {"higher and confirmed is stored", 120, true, "score CgkBoard 120", 120},
      {"higher but failed is not stored", 120, false, "score CgkBoard 120", 80},
  };
  Use("full");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempSettings fresh;
    fake->Reset();
    Store(kLastUploaded, 80);
    ConfigureBoard();
    LeaderboardService::SubmitScore("endless_main", c.score);
    if (c.sent) {
      SignIn();
      EXPECT_EQ(fake->Calls().back(), c.sent);
      fake->AnswerFlag(c.confirmed);
      Drain();
    } else {
      EXPECT_EQ(fake->Calls(), (Calls{"activate"}));
    }
    EXPECT_EQ(fresh.StoredInt(kLastUploaded), c.storedAfter);
  }
}

TEST_F(GameServicesFlowTest, LateAnswersAfterAReconfigurationReachNoDiscardedAdapter) {
  Use("full");
  ConfigureBoard();
  LeaderboardService::SubmitScore("endless_main", 50);  // waits for its sign-in
  ConfigureBoard();                                     // the next scene load
  LeaderboardService::SubmitScore("endless_main", 60);  // a new adapter, a new sign-in
  EXPECT_EQ(fake->Calls(), (Calls{"activate", "manual sign-in", "activate", "manual sign-in"}));
  auto* current = dynamic_cast<AndroidPlayGamesLeaderboardService*>(LeaderboardService::Service());
  ASSERT_NE(current, nullptr);

  fake->Answer("Success");  // to the discarded adapter
  Drain();
  EXPECT_TRUE(current->isAuthenticating());
  EXPECT_EQ(fake->Calls().size(), 4u);

  fake->Answer("Success");
  Drain();
  EXPECT_EQ(fake->Calls().back(), "score CgkBoard 60");
  // The platform's confirmation is a fact even when it comes after yet another configuration.
  ConfigureBoard();
  fake->AnswerFlag(true);
  Drain();
  EXPECT_EQ(settings.StoredInt(kLastUploaded), 60);
}

TEST_F(GameServicesFlowTest, AchievementsGoThroughTheActivatedPlatformAndAreRetriedUntilConfirmed) {
  Use("full");
  EndlessAchievementService::Configure(EndlessAchievementController::DefaultEntries());
  // Before the adapter activates the platform, the social interface has no provider.
  EndlessAchievementService::TryUnlock(A::Overflow);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "[Achievements][Android] Login failed: no game-services platform is active"));
  EXPECT_EQ(EndlessAchievementService::PendingSync().count(A::Overflow), 1u);
  EXPECT_TRUE(fake->Calls().empty());

  ConfigureBoard();
  LeaderboardService::Initialize();  // what the first submission or opening does
  EXPECT_TRUE(GameServicesSocialPlatform::Shared()->HasProvider());

  // The next flush signs in through the social interface (its compatible form) and reports.
  EndlessAchievementService::TrySyncUnlockedAchievementsNow();
  EXPECT_EQ(fake->Calls(), (Calls{"activate", "compat sign-in"}));
  fake->AnswerFlag(true);
  Drain();
  EXPECT_EQ(fake->Calls().back(), "progress overflow 100");
  EXPECT_EQ(EndlessAchievementService::InFlight().count(A::Overflow), 1u);

  fake->AnswerFlag(false);  // the platform turns the report down
  Drain();
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "[Achievements][Android] ReportProgress failed for ID: overflow"));
  EXPECT_EQ(EndlessAchievementService::PendingSync().count(A::Overflow), 1u);
  EXPECT_TRUE(EndlessAchievementService::InFlight().empty());

  // Retried at the next unlock (signed in by now), together with the new one.
  EndlessAchievementService::TryUnlock(A::Score30);
  EXPECT_EQ(fake->Calls(), (Calls{"activate", "compat sign-in", "progress overflow 100",
                                  "progress score_30 100", "progress overflow 100"}));
  fake->AnswerFlag(true);
  fake->AnswerFlag(true);
  Drain();
  EXPECT_TRUE(EndlessAchievementService::PendingSync().empty());
  EXPECT_EQ(settings.StoredInt("Endless_Achievement_Unlocked_Score30"), 1);
}

TEST_F(GameServicesFlowTest, AdapterSignInCountsForTheSocialInterfaceToo) {
  Use("full");
  ConfigureBoard();
  LeaderboardService::SubmitScore("endless_main", 5);
  SignIn();
  EXPECT_TRUE(GameServicesSocialPlatform::Shared()->IsLocalUserAuthenticated());
  // Another plugin location withdraws the provider and the signed-in user with it.
  UseNone();
  EXPECT_FALSE(GameServicesSocialPlatform::Shared()->HasProvider());
  EXPECT_FALSE(GameServicesSocialPlatform::Shared()->IsLocalUserAuthenticated());
  std::vector<bool> answers;
  GameServicesSocialPlatform::Shared()->ReportScore("CgkBoard", 1, [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(GameServicesFlowTest, AnswersFromThePluginsThreadsReachTheGameInTheFrame) {
  Use("full");
  fake->SetMode(testing::FakePlugin::FromThread);
  fake->SetAnswers("Success", true);
  World world;
  ConfigureBoard();
  std::vector<bool> answers;
  AndroidPlayGamesLeaderboardService adapter;
  for (int score : {3, 4, 5})
    adapter.SubmitScore("CgkBoard", score, [&answers](bool ok) { answers.push_back(ok); });
  GameObject* pump = world.Find(GameServicesPump::kObjectName);
  ASSERT_NE(pump, nullptr);
  EXPECT_NE(pump->GetComponent<GameServicesPump>(), nullptr);

  fake->JoinThreads();
  EXPECT_TRUE(answers.empty());
  world.Step(1.0f / 60);  // the sign-in answer
  fake->JoinThreads();
  world.Step(1.0f / 60);  // the three reports
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(fake->Calls(), (Calls{"activate", "manual sign-in", "score CgkBoard 3", "score CgkBoard 4",
                                  "score CgkBoard 5"}));
}

TEST_F(GameServicesFlowTest, TheExamplePluginSignsInReportsAndShows) {
  const std::filesystem::path example = QS_EXAMPLE_GAME_SERVICES_FILE;
  GameServicesPlugin::UseLocation(
      GameServicesPluginLocation{example.parent_path(), example.filename().string()});
  ConfigureBoard();
  Store("Endless_HighScore", 33);
  LeaderboardService::ShowNativeLeaderboard("endless_main");
  Drain();  // the sign-in
  Drain();  // the report and the screen's status
  EXPECT_EQ(settings.StoredInt(kLastUploaded), 33);
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "[Leaderboard][Android] ShowLeaderboardUI callback | leaderboardId='CgkBoard' | "
                           "status=Success"));
  EndlessAchievementService::Configure(EndlessAchievementController::DefaultEntries());
  EndlessAchievementService::TryUnlock(A::BoardClear);
  Drain();
  Drain();
  EXPECT_TRUE(EndlessAchievementService::PendingSync().empty());
}

}  // namespace
}  // namespace qs::game
