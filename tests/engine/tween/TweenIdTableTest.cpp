// Ids built from instance numbers ("corner_anim_<id>_<k>") are new on every
// board: the table of ids must forget one with its last tween, or a long run
// keeps every id it ever made.
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Tween.h"

using namespace qs;

namespace {

TEST(TweenIds, AnIdIsForgottenWithItsLastTweenAndStillGroupsTheLiveOnes) {
  TweenManager mgr;
  float a = 0, b = 0, c = 0;
  auto to = [&](float& v, float duration) {
    return mgr.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, duration);
  };
  // Ten thousand ids, each on a short tween that ends, or is killed, or
  // renamed: none of them outlives its tweens.
  for (int i = 0; i < 10000; ++i) {
    Tween t = to(a, 0.01f).SetId("corner_anim_" + std::to_string(i) + "_0");
    if (i % 3 == 1) mgr.Kill("corner_anim_" + std::to_string(i) + "_0");
    if (i % 3 == 2) t.SetId("renamed_" + std::to_string(i));
    mgr.Update(0.02f, 0.02f);
  }
  mgr.Update(0.02f, 0.02f);
  EXPECT_EQ(mgr.IdCount(), 0u);

  // Two live tweens share an id; the first one ending leaves the id to the other.
  to(b, 0.1f).SetId("PopupMove");
  to(c, 1.0f).SetId("PopupMove");
  mgr.Update(0.2f, 0.2f);
  EXPECT_EQ(mgr.IdCount(), 1u);
  EXPECT_EQ(mgr.Pause("PopupMove"), 1);
  EXPECT_EQ(mgr.Kill("PopupMove"), 1);
  mgr.Update(0.02f, 0.02f);
  EXPECT_EQ(mgr.IdCount(), 0u);
  EXPECT_EQ(mgr.Kill("PopupMove"), 0) << "a forgotten id matches nothing, not a newer tween";
  to(a, 1.0f).SetId("Other");
  EXPECT_EQ(mgr.Kill("PopupMove"), 0);
  EXPECT_EQ(mgr.Kill("Other"), 1);
}

}  // namespace
