// The leaderboard service: what is sent when a run ends or the board is
// opened, and when the last uploaded score is written.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "AchievementTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/services/AndroidPlayGamesLeaderboardService.h"
#include "game/services/DisabledLeaderboardService.h"
#include "game/services/LeaderboardCatalog.h"
#include "game/services/LeaderboardService.h"

namespace qs::game {
namespace {

struct BoardLog {
  bool timeScoped = true;
  std::vector<std::pair<std::string, std::int64_t>> submitted;
  std::vector<ILeaderboardService::Completion> held;
  std::vector<std::string> shown;
  int initializeCalls = 0;
};

class FakeLeaderboardService : public ILeaderboardService {
 public:
  explicit FakeLeaderboardService(std::shared_ptr<BoardLog> log) : log_(std::move(log)) {}
  bool IsSupported() const override { return true; }
  bool HasTimeScopedLeaderboards() const override { return log_->timeScoped; }
  void Initialize() override { ++log_->initializeCalls; }
  void SubmitScore(const std::string& id, std::int64_t score, Completion onComplete) override {
    log_->submitted.emplace_back(id, score);
    log_->held.push_back(std::move(onComplete));
  }
  void ShowLeaderboard(const std::string& id) override { log_->shown.push_back(id); }

 private:
  std::shared_ptr<BoardLog> log_;
};

constexpr const char* kLastUploaded = "Leaderboard_LastUploaded_Android_endless_main";
constexpr const char* kMissing =
    "[Leaderboard] Brak mapowania dla key 'endless_main' na platformie Android. Uzupełnij "
    "leaderboardConfigEntries "
    "w EndlessWorldUiController.";

class LeaderboardServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LeaderboardService::SetServiceFactory(
        [log = board] { return std::make_unique<FakeLeaderboardService>(log); });
    LeaderboardConfigEntry e;
    e.androidLeaderboardId = " CgkBoard ";
    LeaderboardService::Configure({e});
  }
  void TearDown() override {
    LeaderboardService::SetServiceFactory(nullptr);
    LeaderboardService::Configure({});
  }
  void Store(const char* key, int value) {
    Settings().SetInt(key, value);
    Settings().Save();
  }
  void AnswerAll(bool ok) {
    auto held = std::move(board->held);
    board->held.clear();
    for (auto& cb : held) cb(ok);
  }
  using Sent = std::vector<std::pair<std::string, std::int64_t>>;

  testing::TempSettings settings;
  std::shared_ptr<BoardLog> board = std::make_shared<BoardLog>();
};

TEST_F(LeaderboardServiceTest, RunScoreOnTimeScopedBoards) {
  struct Case {
    const char* name;
    std::int64_t score;
    int lastUploaded;
    bool confirmed;
    Sent sent;
    int storedAfter;
  };
  const std::int64_t huge = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 5;
  const Case cases[] = {
      {"zero is not sent", 0, 0, true, {}, 0},
      {"negative counts as zero", -4, 0, true, {}, 0},
      {"below the stored best still sent, store kept", 57, 80, true, {{"CgkBoard", 57}}, 80},
      {"higher and confirmed is stored", 120, 80, true, {{"CgkBoard", 120}}, 120},
      {"higher but refused is not stored", 120, 80, false, {{"CgkBoard", 120}}, 80},
      {"beyond the int range is stored as its top",
       huge,
       0,
       true,
       {{"CgkBoard", huge}},
       std::numeric_limits<std::int32_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempSettings fresh;
    board->submitted.clear();
    board->held.clear();
    Store(kLastUploaded, c.lastUploaded);
    LeaderboardService::SubmitScore("endless_main", c.score);
    EXPECT_EQ(board->submitted, c.sent);
    AnswerAll(c.confirmed);
    EXPECT_EQ(fresh.StoredInt(kLastUploaded), c.storedAfter);
  }
}

TEST_F(LeaderboardServiceTest, OpeningSendsAnUnsentLocalBestFirstAndOnce) {
  Store("Endless_HighScore", 120);
  Store(kLastUploaded, 80);
  LeaderboardService::ShowNativeLeaderboard("endless_main");
  EXPECT_EQ(board->submitted, (Sent{{"CgkBoard", 120}}));
  EXPECT_EQ(board->shown, std::vector<std::string>{"CgkBoard"});

  // Opened again before the platform answered: the same best is not sent twice.
  LeaderboardService::ShowNativeLeaderboard(" endless_main ");
  EXPECT_EQ(board->submitted.size(), 1u);

  AnswerAll(true);
  EXPECT_EQ(settings.StoredInt(kLastUploaded), 120);
  LeaderboardService::ShowNativeLeaderboard("endless_main");
  EXPECT_EQ(board->submitted.size(), 1u);
  EXPECT_EQ(board->shown.size(), 3u);
}

TEST_F(LeaderboardServiceTest, RefusedLocalBestIsOfferedAgainAtTheNextOpening) {
  Store("Endless_HighScore", 45);
  LeaderboardService::ShowNativeLeaderboard("endless_main");
  AnswerAll(false);
  EXPECT_EQ(settings.StoredInt(kLastUploaded), 0);
  LeaderboardService::ShowNativeLeaderboard("endless_main");
  EXPECT_EQ(board->submitted, (Sent{{"CgkBoard", 45}, {"CgkBoard", 45}}));
}

TEST_F(LeaderboardServiceTest, BoardsWithoutTimeSpansGetOnlyTheBest) {
  board->timeScoped = false;
  Store("Endless_HighScore", 30);
  LeaderboardService::SubmitScore("endless_main", 50);  // newer than the stored high score
  EXPECT_EQ(board->submitted, (Sent{{"CgkBoard", 50}}));
  AnswerAll(true);
  LeaderboardService::SubmitScore("endless_main", 20);
  EXPECT_EQ(board->submitted.size(), 1u);
  EXPECT_EQ(settings.StoredInt(kLastUploaded), 50);
}

TEST_F(LeaderboardServiceTest, BoardWithoutLocalBestKeyUsesScoresSinceConfiguration) {
  board->timeScoped = false;
  Store("Endless_HighScore", 500);  // belongs to the endless board only
  LeaderboardConfigEntry e;
  e.boardKey = "daily";
  e.androidLeaderboardId = "CgkDaily";
  LeaderboardService::Configure({e});
  LogCapture log;
  LeaderboardService::SubmitScore("daily", 12);
  EXPECT_EQ(board->submitted, (Sent{{"CgkDaily", 12}}));
  EXPECT_TRUE(log.AnyContaining("[Leaderboard] Brak klucza lokalnego rekordu dla key 'daily'"));
  EXPECT_EQ(settings.StoredInt("Leaderboard_LastUploaded_Android_daily"), 0);
  AnswerAll(true);
  EXPECT_EQ(settings.StoredInt("Leaderboard_LastUploaded_Android_daily"), 12);

  LeaderboardService::Configure({e});  // forgets the observed scores
  EXPECT_EQ(LeaderboardService::ResolveBestLocalScore("daily"), 0);
}

TEST_F(LeaderboardServiceTest, EntryLocalBestKeyIsUsedTrimmed) {
  LeaderboardConfigEntry e;
  e.androidLeaderboardId = "CgkBoard";
  e.localBestSettingsKey = "  My_Best ";
  LeaderboardService::Configure({e});
  Store("My_Best", 77);
  Store("Endless_HighScore", 99);
  EXPECT_EQ(LeaderboardService::ResolveBestLocalScore("endless_main"), 77);
}

TEST_F(LeaderboardServiceTest, MissingIdWarnsOncePerConfigurationAndDoesNothing) {
  LeaderboardService::Configure({LeaderboardConfigEntry{}});  // the default entry: no ids
  Store("Endless_HighScore", 120);
  LogCapture log;
  LeaderboardService::SubmitScore("endless_main", 40);
  LeaderboardService::ShowNativeLeaderboard("endless_main");
  EXPECT_EQ(log.Count(kMissing), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, kMissing));
  EXPECT_TRUE(board->submitted.empty());
  EXPECT_TRUE(board->shown.empty());
  EXPECT_FALSE(LeaderboardService::IsInitialized());

  LeaderboardService::Configure({LeaderboardConfigEntry{}});
  LeaderboardService::ShowNativeLeaderboard("");
  LeaderboardService::ShowNativeLeaderboard("endless_main");
  EXPECT_EQ(log.Count(kMissing), 2u);
  EXPECT_TRUE(
      log.Contains("[Leaderboard] Brak mapowania dla key '<empty>' na platformie Android. Uzupełnij "
                   "leaderboardConfigEntries w "
                   "EndlessWorldUiController."));
}

TEST_F(LeaderboardServiceTest, EachConfigurationMakesANewPlatformService) {
  LeaderboardService::SubmitScore("endless_main", 5);
  LeaderboardService::SubmitScore("endless_main", 6);
  EXPECT_EQ(board->initializeCalls, 1);
  LeaderboardConfigEntry e;
  e.androidLeaderboardId = "CgkBoard";
  LeaderboardService::Configure({e});
  LeaderboardService::ShowNativeLeaderboard("endless_main");
  EXPECT_EQ(board->initializeCalls, 2);
}

TEST_F(LeaderboardServiceTest, NegativeStoredLastUploadedCountsAsZero) {
  Store(kLastUploaded, -10);
  Store("Endless_HighScore", 3);
  EXPECT_EQ(LeaderboardService::GetLastUploadedScore("endless_main"), 0);
  LeaderboardService::ShowNativeLeaderboard("endless_main");
  EXPECT_EQ(board->submitted, (Sent{{"CgkBoard", 3}}));
}

TEST(LeaderboardCatalogTest, KeysAndIdsAreTrimmedBlankKeysSkippedLaterEntriesWin) {
  LeaderboardCatalog::Configure({
      {"  ", "i", "a", "s", "k"},
      {" endless_main ", " ios ", " and1 ", "", ""},
      {"endless_main", "", "and2", " steam ", ""},
  });
  std::string id;
  EXPECT_TRUE(LeaderboardCatalog::TryGetPlatformLeaderboardId("endless_main", id));
  EXPECT_EQ(id, "and2");
  EXPECT_FALSE(LeaderboardCatalog::TryGetPlatformLeaderboardId("", id));
  EXPECT_EQ(LeaderboardCatalog::IosLeaderboardIds().at("endless_main"), "ios");
  EXPECT_EQ(LeaderboardCatalog::SteamLeaderboardIds().at("endless_main"), "steam");
  EXPECT_EQ(LeaderboardCatalog::AndroidLeaderboardIds().size(), 1u);

  std::string key;
  EXPECT_TRUE(LeaderboardCatalog::TryGetLocalBestSettingsKey("endless_main", key));
  EXPECT_EQ(key, "Endless_HighScore");
  EXPECT_FALSE(LeaderboardCatalog::TryGetLocalBestSettingsKey("Endless_Main", key));
  LeaderboardCatalog::Configure({});
}

TEST(LeaderboardConfigTest, SceneEntriesParseAndRefuseUnknownFields) {
  LeaderboardConfigEntry e;
  EXPECT_TRUE(ParseJson(nlohmann::json::parse(R"({"androidLeaderboardId":"x"})"), e));
  EXPECT_EQ(e.boardKey, "endless_main");
  EXPECT_EQ(e.androidLeaderboardId, "x");
  EXPECT_FALSE(ParseJson(nlohmann::json::parse(R"({"androidId":"x"})"), e));
  EXPECT_FALSE(ParseJson(nlohmann::json::parse(R"({"boardKey":1})"), e));
}

TEST(DisabledLeaderboardServiceTest, SaysWhyOnceAndTurnsEverySubmissionDownOnce) {
  LogCapture log;
  DisabledLeaderboardService s(" ");
  EXPECT_FALSE(s.IsSupported());
  EXPECT_FALSE(s.HasTimeScopedLeaderboards());
  s.Initialize();
  std::vector<bool> answers;
  s.SubmitScore("id", 10, [&](bool ok) { answers.push_back(ok); });
  s.SubmitScore("id", 10, [&](bool ok) { answers.push_back(ok); });
  s.SubmitScore("id", 10, nullptr);
  s.ShowLeaderboard("id");
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(log.Count("[Leaderboard] Leaderboards are disabled."), 1u);
  EXPECT_EQ(log.Lines().size(), 1u);

  LogCapture first;
  DisabledLeaderboardService t("No leaderboards here.");
  t.ShowLeaderboard("id");
  EXPECT_TRUE(first.Contains(LogLevel::Info, "[Leaderboard] No leaderboards here."));
}

TEST(LeaderboardServiceDefaultTest, WithoutGameServicesNothingIsRecorded) {
  testing::TempSettings settings;
  LeaderboardService::SetServiceFactory(nullptr);
  LeaderboardConfigEntry e;
  e.androidLeaderboardId = "CgkBoard";
  LeaderboardService::Configure({e});
  Settings().SetInt("Endless_HighScore", 90);
  LogCapture log;
  LeaderboardService::SubmitScore("endless_main", 90);
  LeaderboardService::ShowNativeLeaderboard("endless_main");
  // The game builds the game-services adapter; with no plugin it only says so.
  EXPECT_NE(dynamic_cast<AndroidPlayGamesLeaderboardService*>(LeaderboardService::Service()), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "[Leaderboard][Android] Brak pluginu Google Play Games. Zainstaluj plugin v2 i "
                           "skonfiguruj Android Setup."));
  EXPECT_EQ(settings.StoredInt(kLastUploaded), 0);
  LeaderboardService::Configure({});
}

// The menu's "High scores" opens the platform's board only where one can be
// shown; elsewhere the device's own list takes its place.
TEST_F(LeaderboardServiceTest, APlatformBoardIsThereOnlyWithAConfiguredIdAndAScreen) {
  EXPECT_TRUE(LeaderboardService::HasPlatformBoard("endless_main"));
  LeaderboardService::Configure({LeaderboardConfigEntry{}});  // no platform id
  EXPECT_FALSE(LeaderboardService::HasPlatformBoard("endless_main"));

  LeaderboardConfigEntry e;
  e.androidLeaderboardId = "CgkBoard";
  LeaderboardService::SetServiceFactory([] { return std::make_unique<DisabledLeaderboardService>(); });
  LeaderboardService::Configure({e});
  EXPECT_FALSE(LeaderboardService::HasPlatformBoard("endless_main"));
  LeaderboardService::SetServiceFactory(
      [] { return std::make_unique<AndroidPlayGamesLeaderboardService>(); });
  LeaderboardService::Configure({e});
  EXPECT_FALSE(LeaderboardService::HasPlatformBoard("endless_main")) << "no game-services plugin here";
}

}  // namespace
}  // namespace qs::game
