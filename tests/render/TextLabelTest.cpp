// Label bounds follow alignment, size and transform through the measurer.
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Disc.h"
#include "engine/render/Line.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TextMeasurer.h"
#include "render/RenderFixture.h"

namespace qs::test {
namespace {

// Ten pixels per character and twenty per line at the reference size.
class BoxMeasurer : public TextMeasurer {
 public:
  TextMetrics Measure(const FontRequest& f, std::string_view text) override {
    seenSize = f.pixelSize;
    TextMetrics m;
    m.lines = 1;
    float line = 0;
    for (char c : text) {
      if (c == '\n') {
        ++m.lines;
        m.width = std::max(m.width, line);
        line = 0;
      } else {
        line += 10;
      }
    }
    m.width = std::max(m.width, line);
    m.height = 20.0f * float(m.lines);
    return m;
  }
  float seenSize = 0;
};

TEST_F(RenderTest, LabelBoundsFollowAlignmentSizeAndTransform) {
  BoxMeasurer measurer;
  ScopedTextMeasurer scope(&measurer);
  auto* label = Add<TextLabel>("label", {1, 1, 0});
  label->SetText("abcd\nef");
  label->style.fontSize = 6.4f;  // a tenth of the reference size: 1 unit per character, 2 per line
  struct Case {
    HAlign h;
    VAlign v;
    Rect local;
  };
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, {0, -4, 4, 4}},
      {HAlign::Center, VAlign::Middle, {-2, -2, 4, 4}},
      {HAlign::Right, VAlign::Bottom, {-4, 0, 4, 4}},
  };
  for (const Case& c : cases) {
    label->style.hAlign = c.h;
    label->style.vAlign = c.v;
    EXPECT_EQ(label->LocalBounds(), c.local);
    EXPECT_EQ(label->PreferredSize(), (Vec2{4, 4}));
  }
  EXPECT_FLOAT_EQ(measurer.seenSize, kMeasureReferencePx);  // independent of the screen
  label->gameObject().SetLocalScale({2, 0.5f, 1});
  EXPECT_EQ(label->Bounds(), (Rect{1 - 8, 1, 8, 2}));  // right-bottom aligned: left of and above the origin
  label->gameObject().SetLocalEulerAngles({0, 0, 90});
  const Rect r = label->Bounds();
  EXPECT_NEAR(r.w, 2, 1e-4f);
  EXPECT_NEAR(r.h, 8, 1e-4f);
}

TEST(TextEstimator, GrowsWithTextSizeAndLines) {
  EstimatingTextMeasurer m;
  const TextMetrics one = m.Measure({"Quicksand", false, 64}, "Hello");
  const TextMetrics big = m.Measure({"Quicksand", false, 128}, "Hello");
  const TextMetrics two = m.Measure({"Quicksand", false, 64}, "Hello\nHi");
  const TextMetrics bold = m.Measure({"Quicksand", true, 64}, "Hello");
  EXPECT_GT(one.width, 100);
  EXPECT_NEAR(big.width, 2 * one.width, 1e-3f);
  EXPECT_EQ(two.lines, 2);
  EXPECT_FLOAT_EQ(two.width, one.width);
  EXPECT_NEAR(two.height, one.height + one.lineAdvance, 1e-3f);
  EXPECT_GT(bold.width, one.width);
  EXPECT_GT(m.Measure({"x", false, 64}, "").height, 0);  // an empty label still has a line's height
}

TEST_F(RenderTest, DrawablesReadTheirFieldsFromSceneFiles) {
  LogCapture log;
  const char* scene = R"({"objects": [
    {"name": "a", "components": [{"type": "RoundedRect", "width": 2, "height": 1, "thickness": 0.1,
      "cornerRadii": [0.1, 0.2, 0.3, 0.4], "color": "#FF000080", "sortingLayer": 2, "sortingOrder": -3}]},
    {"name": "b", "components": [{"type": "RoundedRect", "cornerRadius": 0.25}]},
    {"name": "c", "components": [{"type": "RoundedRect", "cornerRadii": [1, 2]}]},
    {"name": "d", "components": [{"type": "TextLabel", "text": "Go", "font": "Lato", "bold": true,
      "fontSize": 0.5, "alignment": "left", "verticalAlignment": "bottom"}]},
    {"name": "e", "components": [{"type": "Line", "start": [0, 1], "end": [2, 3], "roundCaps": true},
                                 {"type": "Disc", "radius": 2, "thickness": 0.5}]}
  ]})";
  // "c" has a bad field: the load reports it and the rest still loads.
  EXPECT_FALSE(SceneLoader::LoadSceneText(world, scene, "inline.json"));
  ASSERT_TRUE(world.Find("e"));
  auto* a = world.Find("a")->GetComponent<RoundedRect>();
  EXPECT_EQ(a->cornerRadii, (CornerRadii{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(a->color, Color(1, 0, 0, 128 / 255.f));
  EXPECT_EQ(a->sortingLayer, 2);
  EXPECT_EQ(a->sortingOrder, -3);
  EXPECT_FALSE(a->Filled());
  EXPECT_EQ(world.Find("b")->GetComponent<RoundedRect>()->cornerRadii,
            (CornerRadii{0.25f, 0.25f, 0.25f, 0.25f}));
  EXPECT_EQ(world.Find("c")->GetComponent<RoundedRect>()->cornerRadii, (CornerRadii{0, 0, 0, 0}));
  EXPECT_TRUE(log.AnyContaining("cornerRadii"));
  auto* d = world.Find("d")->GetComponent<TextLabel>();
  EXPECT_EQ(d->style.font, "Lato");
  EXPECT_EQ(d->style.hAlign, HAlign::Left);
  EXPECT_EQ(d->style.vAlign, VAlign::Bottom);
  EXPECT_TRUE(d->style.bold);
  auto* e = world.Find("e");
  EXPECT_TRUE(e->GetComponent<Line>()->roundCaps);
  EXPECT_EQ(e->GetComponent<Line>()->end, (Vec2{2, 3}));
  EXPECT_EQ(e->GetComponent<Disc>()->thickness, 0.5f);
}

}  // namespace
}  // namespace qs::test
