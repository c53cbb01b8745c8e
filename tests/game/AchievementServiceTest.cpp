// The achievement rules and the unlock service: thresholds and streaks, local
// records, reports retried until the platform confirms them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AchievementTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/board/EndlessAchievementController.h"
#include "game/services/DisabledAchievementService.h"
#include "game/services/EndlessAchievementCatalog.h"
#include "game/services/EndlessAchievementService.h"
#include "game/services/SocialPlatformAchievementService.h"

namespace qs::game {
namespace {

using A = EndlessAchievementType;

// What the platform was asked; completions are held until the test answers them.
struct PlatformLog {
  std::vector<std::string> unlockIds;
  std::vector<IAchievementService::Completion> held;
  int initializeCalls = 0;
  int servicesCreated = 0;
  bool answerAtOnce = false;
  bool answer = true;
};

class FakeAchievementService : public IAchievementService {
 public:
  explicit FakeAchievementService(std::shared_ptr<PlatformLog> log) : log_(std::move(log)) {}
  void Initialize() override { ++log_->initializeCalls; }
  void Unlock(const std::string& id, Completion onCompleted) override {
    log_->unlockIds.push_back(id);
    if (log_->answerAtOnce)
      onCompleted(log_->answer);
    else
      log_->held.push_back(std::move(onCompleted));
  }

 private:
  std::shared_ptr<PlatformLog> log_;
};

class AchievementServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EndlessAchievementService::SetServiceFactory([log = platform] {
      ++log->servicesCreated;
      return std::make_unique<FakeAchievementService>(log);
    });
    Configure(EndlessAchievementController::DefaultEntries());
  }
  void TearDown() override {
    EndlessAchievementService::SetServiceFactory(nullptr);
    EndlessAchievementService::Configure({});
  }
  void Configure(const std::vector<AchievementConfigEntry>& entries) {
    EndlessAchievementService::Configure(entries);
    EndlessAchievementService::Initialize();
  }
  // Answers every held report with the same outcome, oldest first.
  void AnswerAll(bool ok) {
    auto held = std::move(platform->held);
    platform->held.clear();
    for (auto& cb : held) cb(ok);
  }
  static std::string Key(A a) {
    return std::string("Endless_Achievement_Unlocked_") + std::string(ToString(a));
  }

  testing::TempSettings settings;
  std::shared_ptr<PlatformLog> platform = std::make_shared<PlatformLog>();
  EndlessAchievementController rules;  // the rules need no world
};

TEST_F(AchievementServiceTest, ScoreThresholdsUnlockInOrder) {
  struct Case {
    int score;
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {0, {}},
      {29, {}},
      {30, {"score_30"}},
      {59, {"score_30"}},
      {60, {"score_30", "score_60"}},
      {99, {"score_30", "score_60"}},
      {100, {"score_30", "score_60", "score_100"}},
      {149, {"score_30", "score_60", "score_100"}},
      {150, {"score_30", "score_60", "score_100", "score_150"}},
      {100000, {"score_30", "score_60", "score_100", "score_150"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    testing::TempSettings fresh;
    Configure(EndlessAchievementController::DefaultEntries());
    platform->unlockIds.clear();
    platform->held.clear();
    rules.NotifyScoreChanged(c.score);
    EXPECT_EQ(platform->unlockIds, c.reported);
  }
}

TEST_F(AchievementServiceTest, RemovedLettersUnlockCountAchievements) {
  struct Case {
    int removed;
    bool wholeWord;
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {1, false, {}},
      {2, false, {}},
      {2, true, {"whole_word_down"}},
      {3, false, {"three_down"}},
      {4, false, {"three_down", "four_down"}},
      {5, false, {"three_down", "four_down", "five_down"}},
      {5, true, {"three_down", "four_down", "five_down", "whole_word_down"}},
      {9, false, {"three_down", "four_down", "five_down"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    testing::TempSettings fresh;
    Configure(EndlessAchievementController::DefaultEntries());
    platform->unlockIds.clear();
    platform->held.clear();
    rules.NotifyLettersRemovedInSingleMove(c.removed);
    if (c.wholeWord) rules.NotifyWholeWordDown();
    EXPECT_EQ(platform->unlockIds, c.reported);
  }
}

// Events: B an overflow bounce, C a dealt card, M a committed word.
TEST_F(AchievementServiceTest, OverflowStreaks) {
  struct Case {
    const char* events;
    bool overflow;
    bool doubleOverflow;
  };
  const Case cases[] = {
      {"", false, false},     {"B", true, false},     {"BB", true, true},
      {"BCB", true, false},  // the card sets the streak back; the bounce after it is the first again
      {"BCBB", true, true},  // ... and a further one with no card between completes it
      {"BMB", true, false},  // a committed word always starts a new streak
      {"MBB", true, true},    {"CBB", true, true},  // a card before any streak changes nothing
      {"BCMCB", true, false}, {"BMBMB", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    testing::TempSettings fresh;
    Configure(EndlessAchievementController::DefaultEntries());
    EndlessAchievementController r;
    for (const char* e = c.events; *e; ++e) {
      if (*e == 'B') r.NotifyOverflowBounce();
      if (*e == 'C') r.NotifyWordCardAddedToStack();
      if (*e == 'M') r.NotifyPlayerMoveCommitted();
    }
    EXPECT_EQ(EndlessAchievementService::IsUnlocked(A::Overflow), c.overflow);
    EXPECT_EQ(EndlessAchievementService::IsUnlocked(A::DoubleOverflow), c.doubleOverflow);
  }
}

TEST_F(AchievementServiceTest, ResetTrackingForgetsTheStreak) {
  rules.NotifyOverflowBounce();
  rules.ResetRuntimeTracking();
  rules.NotifyOverflowBounce();
  EXPECT_FALSE(EndlessAchievementService::IsUnlocked(A::DoubleOverflow));
  EXPECT_EQ(rules.overflowStreak, 1);
}

TEST_F(AchievementServiceTest, FirstUnlockIsWrittenToTheFileAtOnce) {
  EXPECT_TRUE(EndlessAchievementService::TryUnlock(A::BoardClear));
  EXPECT_EQ(settings.StoredInt(Key(A::BoardClear)), 1);
  EXPECT_FALSE(EndlessAchievementService::TryUnlock(A::BoardClear));
  EXPECT_EQ(settings.StoredInt(Key(A::Score30)), 0);
}

TEST_F(AchievementServiceTest, AnyNonZeroRecordCountsAndIsNeverRewritten) {
  Settings().SetInt(Key(A::FourDown), 7);
  Settings().Save();
  Configure(EndlessAchievementController::DefaultEntries());
  EXPECT_TRUE(EndlessAchievementService::IsUnlocked(A::FourDown));
  EXPECT_FALSE(EndlessAchievementService::TryUnlock(A::FourDown));
  EXPECT_EQ(settings.StoredInt(Key(A::FourDown)), 7);
}

TEST_F(AchievementServiceTest, EveryStartReportsTheLocalUnlocksAgain) {
  Settings().SetInt(Key(A::Score30), 1);
  Settings().SetInt(Key(A::Overflow), 1);
  Settings().Save();
  platform->unlockIds.clear();
  Configure(EndlessAchievementController::DefaultEntries());
  EXPECT_EQ(platform->unlockIds, (std::vector<std::string>{"score_30", "overflow"}));
  EXPECT_EQ(platform->initializeCalls, 2);
}

TEST_F(AchievementServiceTest, FailedReportStaysPendingUntilConfirmed) {
  EndlessAchievementService::TryUnlock(A::ThreeDown);
  AnswerAll(false);
  EXPECT_EQ(EndlessAchievementService::PendingSync().count(A::ThreeDown), 1u);
  EXPECT_TRUE(EndlessAchievementService::InFlight().empty());

  EndlessAchievementService::TrySyncUnlockedAchievementsNow();
  EXPECT_EQ(platform->unlockIds, (std::vector<std::string>{"three_down", "three_down"}));
  AnswerAll(true);
  EXPECT_TRUE(EndlessAchievementService::PendingSync().empty());

  EndlessAchievementService::TrySyncUnlockedAchievementsNow();
  EXPECT_EQ(platform->unlockIds.size(), 2u);
  // The local record survives every failure.
  EXPECT_TRUE(EndlessAchievementService::IsUnlocked(A::ThreeDown));
}

TEST_F(AchievementServiceTest, OneReportPerAchievementOutstanding) {
  EndlessAchievementService::TryUnlock(A::Score30);
  EndlessAchievementService::TryUnlock(A::Score30);
  EndlessAchievementService::TrySyncUnlockedAchievementsNow();
  EndlessAchievementService::TryUnlock(A::Score60);
  EXPECT_EQ(platform->unlockIds, (std::vector<std::string>{"score_30", "score_60"}));

  AnswerAll(true);
  // Asking again for a confirmed unlock reports it again (nothing written).
  EndlessAchievementService::TryUnlock(A::Score30);
  EXPECT_EQ(platform->unlockIds.back(), "score_30");
  EXPECT_EQ(platform->unlockIds.size(), 3u);
}

TEST_F(AchievementServiceTest, ImmediateAnswersDoNotLoop) {
  platform->answerAtOnce = true;
  platform->answer = false;
  EndlessAchievementService::TryUnlock(A::Score30);
  EndlessAchievementService::TryUnlock(A::Score60);
  // Each flush reports every pending achievement once: 30; then 30 and 60.
  EXPECT_EQ(platform->unlockIds, (std::vector<std::string>{"score_30", "score_30", "score_60"}));
  EXPECT_EQ(EndlessAchievementService::PendingSync().size(), 2u);
}

TEST_F(AchievementServiceTest, AnswerFromBeforeAReconfigurationIsIgnored) {
  EndlessAchievementService::TryUnlock(A::FiveDown);
  auto oldAnswer = std::move(platform->held.front());
  platform->held.clear();

  // A new scene: the record is read again and reported through a new service.
  Configure(EndlessAchievementController::DefaultEntries());
  ASSERT_EQ(platform->held.size(), 1u);
  oldAnswer(true);
  EXPECT_EQ(EndlessAchievementService::InFlight().count(A::FiveDown), 1u);
  EndlessAchievementService::TrySyncUnlockedAchievementsNow();
  EXPECT_EQ(platform->unlockIds.size(), 2u);  // no second report while the new one is out

  AnswerAll(true);
  EXPECT_TRUE(EndlessAchievementService::PendingSync().empty());
}

TEST_F(AchievementServiceTest, MissingPlatformIdWarnsOnceAndStaysPending) {
  auto entries = EndlessAchievementController::DefaultEntries();
  entries[int(A::BoardClear)].androidAchievementId = "   ";
  Configure(entries);
  LogCapture log;
  EndlessAchievementService::TryUnlock(A::BoardClear);
  EndlessAchievementService::TryUnlock(A::BoardClear);
  const std::string warning =
      "[Achievements] Missing mapping for 'BoardClear' on platform Android. Fill achievementConfigEntries in "
      "EndlessAchievementController.";
  EXPECT_EQ(log.Count(warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, warning));
  EXPECT_TRUE(platform->unlockIds.empty());
  EXPECT_EQ(EndlessAchievementService::PendingSync().count(A::BoardClear), 1u);

  // The warning memory belongs to one configuration.
  Configure(entries);
  EXPECT_EQ(log.Count(warning), 2u);
}

TEST(AchievementCatalogTest, IdsAreTrimmedBlankOnesLeftOutLaterEntriesWin) {
  EndlessAchievementCatalog::Configure({
      {A::Score30, " ios30 ", "  and30\t", ""},
      {A::Score60, "ios60", "", "steam60"},
      {A::Score30, "", "and30b", ""},
  });
  std::string id;
  EXPECT_TRUE(EndlessAchievementCatalog::TryGetPlatformAchievementId(A::Score30, id));
  EXPECT_EQ(id, "and30b");
  EXPECT_FALSE(EndlessAchievementCatalog::TryGetPlatformAchievementId(A::Score60, id));
  EXPECT_EQ(EndlessAchievementCatalog::IosAchievementIds().at(A::Score30), "ios30");
  EXPECT_EQ(EndlessAchievementCatalog::SteamAchievementIds().at(A::Score60), "steam60");
  EXPECT_EQ(EndlessAchievementCatalog::SteamAchievementIds().count(A::Score30), 0u);
  EndlessAchievementCatalog::Configure({});
  EXPECT_TRUE(EndlessAchievementCatalog::AndroidAchievementIds().empty());
}

TEST(AchievementConfigTest, DefaultEntriesCarryTheDefaultIdEverywhere) {
  const auto entries = EndlessAchievementController::DefaultEntries();
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_EQ(entries[10].achievement, A::DoubleOverflow);
  EXPECT_EQ(entries[8].androidAchievementId, "whole_word_down");
  EXPECT_EQ(entries[8].iosAchievementId, "whole_word_down");
  EXPECT_EQ(entries[8].steamAchievementId, "whole_word_down");
}

TEST(AchievementConfigTest, SceneEntriesParseByNameOrNumberAndRefuseUnknownFields) {
  AchievementConfigEntry e;
  EXPECT_TRUE(
      ParseJson(nlohmann::json::parse(R"({"achievement":"FiveDown","androidAchievementId":"x"})"), e));
  EXPECT_EQ(e.achievement, A::FiveDown);
  EXPECT_EQ(e.androidAchievementId, "x");
  EXPECT_TRUE(ParseJson(nlohmann::json::parse(R"({"achievement":9})"), e));
  EXPECT_EQ(e.achievement, A::Overflow);
  for (const char* bad : {R"({"achievement":"Score31"})", R"({"achievement":11})", R"({"androidId":"x"})",
                          R"({"iosAchievementId":3})", R"([1])"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseJson(nlohmann::json::parse(bad), e));
  }
}

TEST(DisabledAchievementServiceTest, SaysWhyAndTurnsEveryReportDownOnce) {
  struct Case {
    std::string reason;
    std::string line;
  };
  for (const Case& c : {Case{"", "[Achievements] Achievements are disabled."},
                        Case{" \t", "[Achievements] Achievements are disabled."},
                        Case{"No game services.", "[Achievements] No game services."}}) {
    SCOPED_TRACE(c.reason);
    LogCapture log;
    DisabledAchievementService s(c.reason);
    s.Initialize();
    EXPECT_TRUE(log.Contains(LogLevel::Info, c.line));
    std::vector<bool> answers;
    s.Unlock("score_30", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    s.Unlock("score_30", nullptr);  // no callback is fine
  }
}

TEST(AchievementServiceDefaultTest, WithoutGameServicesReportsStayPendingAndTheServiceSaysSoOnce) {
  testing::TempSettings settings;
  EndlessAchievementService::SetServiceFactory(nullptr);
  LogCapture log;
  EndlessAchievementService::Configure(EndlessAchievementController::DefaultEntries());
  // A whole run's worth of unlocks, each one more than once.
  for (int round = 0; round < 3; ++round)
    for (A a : {A::Overflow, A::Score30, A::ThreeDown, A::WholeWordDown})
      EndlessAchievementService::TryUnlock(a);
  // The game builds the Android social service; with no game-services
  // platform active its first sign-in fails, and it neither signs in again
  // nor says anything more on later unlocks: they wait.
  auto* social = dynamic_cast<SocialPlatformAchievementService*>(EndlessAchievementService::Service());
  ASSERT_NE(social, nullptr);
  EXPECT_EQ(social->platformLabel(), "Android");
  std::vector<LogLine> said;
  for (const LogLine& l : log.Lines())
    if (l.text.rfind("[Achievements]", 0) == 0) said.push_back(l);
  EXPECT_EQ(
      said,
      (std::vector<LogLine>{
          {LogLevel::Warning, "[Achievements][Android] Login failed: no game-services platform is active"}}));
  for (A a : {A::Overflow, A::Score30, A::ThreeDown, A::WholeWordDown})
    EXPECT_EQ(EndlessAchievementService::PendingSync().count(a), 1u);
  EXPECT_TRUE(EndlessAchievementService::InFlight().empty());
  EXPECT_EQ(settings.StoredInt("Endless_Achievement_Unlocked_Overflow"), 1);
}

}  // namespace
}  // namespace qs::game
