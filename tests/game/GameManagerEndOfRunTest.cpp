#include "BoardFixture.h"
#include "engine/tween/Tween.h"
#include "game/ui/ButtonHolder.h"
#include "game/words/WordSelector.h"

namespace qs::game::test {
namespace {

// A board with a card queue that deals nothing (no card template): no card
// can be placed, so a settled check loses the run.
class EndOfRun : public BoardTest {
 protected:
  void AddToScene() override {
    if (beforeFirstFrame) beforeFirstFrame();
    if (!withQueue) return;
    GameObject* q = world().CreateObject("Cards");
    q->AddComponent<ButtonHolder>();
    q->AddComponent<WordSelector>();
  }
  bool withQueue = true;
  std::function<void()> beforeFirstFrame;
  float v = 0;
};

TEST_F(EndOfRun, AnEmptyQueueLosesAtTheFirstSettledCheckAndATapRestarts) {
  BuildBoard({"##"}, "Board_A");
  Step(3);
  EXPECT_TRUE(gm->IsGameFinished());
  EXPECT_TRUE(gm->IsGameOverStateActive());
  EXPECT_TRUE(gm->AllowsTapRestart()) << "no end screen: the next press restarts";
  Ref<GameManager> old = gm->RefTo<GameManager>();
  Press({0, 0});
  Release();
  Step(2);
  EXPECT_FALSE(old) << "the scene was reloaded";
  EXPECT_TRUE(GameManager::Instance());
  EXPECT_EQ(world().ActiveSceneName(), "Board_A");
}

TEST_F(EndOfRun, NoQueueMeansNoLoss) {
  withQueue = false;
  BuildBoard({"##"});
  Step(5);
  EXPECT_FALSE(gm->IsGameFinished());
}

TEST_F(EndOfRun, TheCheckWaitsUntilNoTweenIsActiveEvenAnEndlessOne) {
  Tween loop;
  beforeFirstFrame = [&] {
    loop = world()
               .tweens()
               .FromTo(
                   0.0f, 1.0f, [this](float x) { v = x; }, 0.5f)
               .SetLoops(-1, LoopType::Yoyo);
  };
  BuildBoard({"##"});
  Step(120);
  EXPECT_FALSE(gm->IsGameFinished());
  EXPECT_TRUE(gm->IsStateCheckPending());
  loop.Kill();
  Step(2);
  EXPECT_TRUE(gm->IsGameFinished());
}

TEST_F(EndOfRun, NoLossIsJudgedInActivationMode) {
  beforeFirstFrame = [&] { gm->EnterActivationMode(1); };
  BuildBoard({"##"});
  Step(30);
  EXPECT_FALSE(gm->IsGameFinished());
  gm->ExitActivationMode();
  gm->RequestStateCheck();
  Step(3);
  EXPECT_TRUE(gm->IsGameFinished());
}

TEST_F(EndOfRun, TheEndlessSceneTakesTheEndlessLossEvenWithEndlessModeOff) {
  BuildBoard({"##"}, "Endless_new");
  // Level rules, but the scene's name decides the kind of loss.
  gm->endlessMode = false;
  Step(3);
  EXPECT_TRUE(gm->IsGameFinished());
  EXPECT_TRUE(gm->IsGameOverStateActive()) << "the endless loss sets the game-over state at once";
  EXPECT_FALSE(gm->IsAnimatingLose());
}

TEST_F(EndOfRun, ALevelBoardWithoutIndicatorsIsWonAndItsTilesVanish) {
  withQueue = false;
  BuildBoard({"##", "##"});
  gm->endlessMode = false;
  gm->RequestStateCheck();
  Step(3);
  EXPECT_TRUE(gm->IsGameFinished());
  Step(200);
  EXPECT_FALSE(gm->IsAnimatingWin());
}

}  // namespace
}  // namespace qs::game::test
