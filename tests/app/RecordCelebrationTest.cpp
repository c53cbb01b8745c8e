// The record celebration is seen in full: in the shipped scene the pulse runs
// on the score label, and the points of the same word that follow the record
// keep changing the number without cutting the pulse short.
#include <cmath>

#include "EndlessPlay.h"
#include "engine/render/TextLabel.h"
#include "game/progress/EndlessScoreManager.h"

namespace qs::app::test {
namespace {

class RecordCelebration : public EndlessPlay {};

TEST_F(RecordCelebration, ARecordBeforeTheWordsLastPointStillPulsesThreeTimes) {
  Open();
  // A best of 1 from an earlier run: the record falls on this word's second point.
  Settings().SetInt("Endless_HighScore", 1);
  Settings().Save();
  Reload();
  Wait(2.5f);
  game::EndlessScoreManager* score = game::EndlessScoreManager::Instance();
  ASSERT_TRUE(score && score->recordBreakZoomTarget);
  GameObject* pulsed = score->recordBreakZoomTarget.get();
  ASSERT_TRUE(score->scoreText && &score->scoreText->gameObject() == pulsed)
      << "the shipped scene pulses the score label";
  const Vec3 rest = pulsed->LocalScale();

  const std::string word = CardWord(0);
  ASSERT_GE(word.size(), 3u);
  TapCard(0);
  Drag(Row(1, word.size()));
  // Count the pulses: each one rises above 1.15 x the resting size and falls back.
  int pulses = 0;
  bool up = false;
  float peak = 0;
  for (int f = 0; f < 5 * 60; ++f) {
    Step();
    const float k = pulsed->LocalScale().x / rest.x;
    peak = std::max(peak, k);
    if (!up && k > 1.15f) {
      up = true;
      ++pulses;
    } else if (up && k < 1.05f) {
      up = false;
    }
  }
  EXPECT_TRUE(score->DidCelebrateRecordThisRun());
  EXPECT_EQ(pulses, 3);
  EXPECT_NEAR(peak, 1.2f, 0.02f);
  EXPECT_EQ(pulsed->LocalScale(), rest) << "back at rest once it is over";
  EXPECT_EQ(score->CurrentScore(), int(word.size()));
  EXPECT_EQ(score->scoreText->text(), std::to_string(word.size())) << "every point still shows";
}

}  // namespace
}  // namespace qs::app::test
