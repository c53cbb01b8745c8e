// The safe area a platform reports is its drawable less the insets its host
// gives it (a browser page's safe-area insets, a phone's cutouts), and never
// less than nothing.
#include <gtest/gtest.h>

#include "engine/core/Platform.h"

namespace qs {
namespace {

class Window : public Platform {
 public:
  void PollEvents(World&) override {}
  void Render(World&) override {}
  Vec2 DrawableSize() const override { return {412, 915}; }
  PlatformKind Kind() const override { return PlatformKind::Web; }
  bool OpenUrl(const std::string&) override { return false; }
};

TEST(SafeAreaInsets, TheSafeAreaIsTheDrawableLessTheInsets) {
  Window w;
  EXPECT_EQ(w.SafeArea(), (Rect{0, 0, 412, 915})) << "no insets: the whole drawable";
  w.SetSafeAreaInsets({10, 34, 0, 47});
  EXPECT_EQ(w.SafeArea(), (Rect{10, 34, 402, 915 - 34 - 47}));
  w.SetSafeAreaInsets({300, 0, 300, 0});
  EXPECT_EQ(w.SafeArea().w, 0) << "insets wider than the drawable leave nothing, not less";
}

}  // namespace
}  // namespace qs
