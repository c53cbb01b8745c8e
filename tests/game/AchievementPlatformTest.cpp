// The social-platform achievement service (sign-in queueing, failures and
// their log lines) and the controller's life in a scene.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AchievementTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/EndlessAchievementController.h"
#include "game/services/EndlessAchievementCatalog.h"
#include "game/services/EndlessAchievementService.h"
#include "game/services/SocialPlatformAchievementService.h"

namespace qs::game {
namespace {

struct FakeSocial : ISocialPlatform {
  bool hasUser = true;
  bool signedIn = false;
  int signInRequests = 0;
  bool throwOnReport = false;
  std::vector<std::function<void(bool, const std::string&)>> signIns;
  std::vector<std::pair<std::string, double>> reports;
  std::vector<std::function<void(bool)>> reportDone;

  bool HasLocalUser() const override { return hasUser; }
  bool IsLocalUserAuthenticated() const override { return signedIn; }
  void AuthenticateLocalUser(std::function<void(bool, const std::string&)> onDone) override {
    ++signInRequests;
    signIns.push_back(std::move(onDone));
  }
  void ReportProgress(const std::string& id, double progress, std::function<void(bool)> onDone) override {
    if (throwOnReport) throw std::runtime_error("plugin gone");
    reports.emplace_back(id, progress);
    reportDone.push_back(std::move(onDone));
  }
  void ReportScore(const std::string&, std::int64_t, std::function<void(bool)> onDone) override {
    onDone(false);
  }
  void FinishSignIn(bool ok, const std::string& error = "") {
    signedIn = ok;
    auto pending = std::move(signIns);
    signIns.clear();
    for (auto& cb : pending) cb(ok, error);
  }
};

// A service over a fake platform, with the answers its callers heard.
struct SocialRig {
  std::shared_ptr<FakeSocial> social = std::make_shared<FakeSocial>();
  SocialPlatformAchievementService service{"Android", social};
  std::vector<bool> answers;
  IAchievementService::Completion Record() {
    return [this](bool ok) { answers.push_back(ok); };
  }
};

class SocialServiceTest : public ::testing::Test, public SocialRig {};

TEST(SocialServiceLabelTest, BlankLabelBecomesSocialOthersAreTrimmed) {
  auto social = std::make_shared<FakeSocial>();
  EXPECT_EQ(SocialPlatformAchievementService("", social).platformLabel(), "Social");
  EXPECT_EQ(SocialPlatformAchievementService(" \t", social).platformLabel(), "Social");
  EXPECT_EQ(SocialPlatformAchievementService(" Android ", social).platformLabel(), "Android");
}

TEST_F(SocialServiceTest, RequestsDuringOneSignInShareItAndAreAnsweredInOrder) {
  service.Initialize();
  service.Unlock(" score_30 ", Record());
  service.Unlock("score_60", Record());
  EXPECT_EQ(social->signInRequests, 1);
  EXPECT_TRUE(service.isAuthenticating());

  social->FinishSignIn(true);
  EXPECT_TRUE(service.isAuthenticated());
  ASSERT_EQ(social->reports.size(), 2u);
  EXPECT_EQ(social->reports[0], std::make_pair(std::string("score_30"), 100.0));
  EXPECT_EQ(social->reports[1].first, "score_60");
  EXPECT_TRUE(answers.empty());  // answered when the platform confirms, not before

  social->reportDone[0](true);
  social->reportDone[1](true);
  social->reportDone[1](true);  // a second answer from the platform is not passed on
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));

  service.Unlock("score_100", Record());  // signed in: no new sign-in
  EXPECT_EQ(social->signInRequests, 1);
  EXPECT_EQ(social->reports.size(), 3u);
}

TEST_F(SocialServiceTest, FailuresAreLoggedAndAnsweredFalseOnce) {
  struct Case {
    const char* name;
    std::function<void(SocialRig&)> act;
    std::vector<std::string> lines;
  };
  const std::string tag = "[Achievements][Android] ";
  const Case cases[] = {
      {"blank id",
       [](SocialRig& t) { t.service.Unlock("  ", t.Record()); },
       {tag + "Empty achievement ID - skipping unlock."}},
      {"sign-in refused without details",
       [](SocialRig& t) {
         t.service.Unlock("five_down", t.Record());
         t.social->FinishSignIn(false, " ");
       },
       {tag + "Login failed: no details", tag + "Authentication failed - unlock skipped for ID: five_down"}},
      {"sign-in refused with a reason",
       [](SocialRig& t) {
         t.service.Unlock("five_down", t.Record());
         t.social->FinishSignIn(false, "network");
       },
       {tag + "Login failed: network", tag + "Authentication failed - unlock skipped for ID: five_down"}},
      {"report refused",
       [](SocialRig& t) {
         t.service.Unlock("overflow", t.Record());
         t.social->FinishSignIn(true);
         t.social->reportDone.at(0)(false);
       },
       {tag + "ReportProgress failed for ID: overflow"}},
      {"report throws",
       [](SocialRig& t) {
         t.social->throwOnReport = true;
         t.service.Unlock("overflow", t.Record());
         t.social->FinishSignIn(true);
       },
       {tag + "ReportProgress failed for ID: overflow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SocialRig t;
    LogCapture log;
    c.act(t);
    std::vector<std::string> warnings;
    for (const LogLine& l : log.Lines())
      if (l.level == LogLevel::Warning) warnings.push_back(l.text);
    EXPECT_EQ(warnings, c.lines);
    EXPECT_EQ(t.answers, std::vector<bool>{false});
  }
}

TEST_F(SocialServiceTest, AfterAFailedSignInTheNextRequestTriesAgain) {
  service.Unlock("a", Record());
  social->FinishSignIn(false);
  service.Unlock("b", Record());
  EXPECT_EQ(social->signInRequests, 2);
  social->FinishSignIn(true);
  EXPECT_EQ(social->reports.size(), 1u);
}

TEST_F(SocialServiceTest, ReplacedServiceAnswersItsWaitingRequestsFalse) {
  auto other = std::make_unique<SocialPlatformAchievementService>("Android", social);
  other->Unlock("a", Record());
  other.reset();
  EXPECT_EQ(answers, std::vector<bool>{false});
  social->FinishSignIn(true);  // the late answer reaches nothing
  EXPECT_TRUE(social->reports.empty());
  EXPECT_EQ(answers.size(), 1u);
}

// The controller in a scene: one live instance, found or created on demand.
class ControllerLifeTest : public ::testing::Test {
 protected:
  void SetUp() override { EndlessAchievementService::SetServiceFactory(nullptr); }
  testing::TempSettings settings;
  World world;
};

TEST_F(ControllerLifeTest, CreatedOnDemandOnceAndSecondCopyRemovesItsObject) {
  EXPECT_EQ(EndlessAchievementController::Instance(), nullptr);
  auto* c = EndlessAchievementController::GetOrCreateRuntimeInstance();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gameObject().name(), "EndlessAchievementController");
  EXPECT_EQ(EndlessAchievementController::Instance(), c);
  EXPECT_EQ(EndlessAchievementController::GetOrCreateRuntimeInstance(), c);
  EXPECT_EQ(c->achievementConfigEntries.size(), 11u);

  GameObject* second = world.CreateObject("Copy");
  auto* copy = second->AddComponent<EndlessAchievementController>();
  EXPECT_TRUE(copy->IsDestroyRequested());
  world.Step(0.016f);
  EXPECT_EQ(world.Find("Copy"), nullptr);
  EXPECT_EQ(EndlessAchievementController::Instance(), c);

  world.Destroy(&c->gameObject());
  world.Step(0.016f);
  EXPECT_EQ(EndlessAchievementController::Instance(), nullptr);
}

TEST_F(ControllerLifeTest, InactiveSceneControllerIsAdoptedWithItsEntries) {
  GameObject* holder = world.CreateObject("Rules");
  holder->SetActive(false);
  auto* c = holder->AddComponent<EndlessAchievementController>();
  c->achievementConfigEntries = {{EndlessAchievementType::Overflow, "", "CgkOverflow", ""}};
  c->currentMoveSerial = 5;
  EXPECT_EQ(EndlessAchievementController::GetOrCreateRuntimeInstance(), c);
  EXPECT_EQ(EndlessAchievementController::Instance(), c);
  EXPECT_EQ(c->currentMoveSerial, 0);
  std::string id;
  EXPECT_TRUE(EndlessAchievementCatalog::TryGetPlatformAchievementId(EndlessAchievementType::Overflow, id));
  EXPECT_EQ(id, "CgkOverflow");
  EXPECT_FALSE(EndlessAchievementCatalog::TryGetPlatformAchievementId(EndlessAchievementType::Score30, id));
  world.Destroy(holder);
  world.Step(0.016f);
}

}  // namespace
}  // namespace qs::game
