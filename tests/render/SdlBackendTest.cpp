// The SDL backend's contract: missing assets, events into the world, fonts
// and the glyph atlas, screenshots.
#ifdef QS_TEST_SDL

#include <cmath>
#include <fstream>
#include <set>

#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/SdlFonts.h"
#include "engine/backend/sdl/SdlTextMeasuring.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Disc.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Utf8.h"
#include "engine/video/RenderTexture.h"
#include "render/SdlFixture.h"

namespace qs::test {
namespace {

class AppEvents : public Component {
 public:
  std::vector<std::string> seen;
  void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { seen.push_back("quit"); }
};

TEST_F(SdlRenderTest, MissingFontsAndImagesAreReportedOnceAndTheRestDraws) {
  LogCapture log;
  const char* scene = R"({"objects": [
    {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
    {"name": "text", "components": [{"type": "TextLabel", "text": "Hello", "font": "NoSuchFont"}]},
    {"name": "sprite", "components": [{"type": "Sprite", "texture": "images/no_such.png"}]},
    {"name": "disc", "position": [0, -3, 0], "components": [{"type": "Disc", "radius": 1, "color": "#FF0000"}]}
  ]})";
  ASSERT_TRUE(SceneLoader::LoadSceneText(world, scene, "missing.json"));
  Step(3);
  EXPECT_EQ(
      log.Count("[Text] No font \"NoSuchFont\" in " + std::string(QS_ASSETS_DIR) + "/fonts; using Quicksand"),
      1u);
  EXPECT_EQ(log.Count("[Render] Could not load the image images/no_such.png: Couldn't open " +
                      std::string(QS_ASSETS_DIR) + "/images/no_such.png"),
            1u);
  Png png(Shot("missing"));
  ASSERT_TRUE(png.Ok());
  // 540 x 960, orthographic size 5: 96 px per unit; the disc's centre is 288 px below the middle.
  EXPECT_LE(ColourDistance(png.At(270, 480 + 288), {255, 0, 0}), 10);
  int lit = 0;  // the label fell back to the default font and shows
  for (int y = 450; y < 510; ++y)
    for (int x = 150; x < 390; ++x) lit += png.At(x, y).r > 200 && png.At(x, y).g > 200;
  EXPECT_GT(lit, 200);
}

TEST(SdlFontsAlone, AFolderWithoutFontsReportsOnceAndDrawsNoText) {
  LogCapture log;
  SdlFonts fonts("/nonexistent/fonts");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fonts.Get("Quicksand", false, 20), nullptr);
  EXPECT_EQ(fonts.Get("Other", true, 20), nullptr);
  EXPECT_EQ(
      log.Count("[Text] The default font Quicksand is missing from /nonexistent/fonts; text is not drawn"),
      1u);
  // Measuring still answers, from the estimator.
  EXPECT_GT(fonts.Measure({"Quicksand", false, 64}, "abc").width, 0);
}

TEST_F(SdlRenderTest, TheBackendMeasuresWithTheRealFontsWhileItLives) {
  TextMeasurer& m = CurrentTextMeasurer();
  EXPECT_EQ(dynamic_cast<EstimatingTextMeasurer*>(&m), nullptr);
  const float a = m.Measure({"Quicksand", true, 64}, "A").width,
              v = m.Measure({"Quicksand", true, 64}, "V").width;
  const float av = m.Measure({"Quicksand", true, 64}, "AV").width;
  EXPECT_LT(av, a + v);  // kerned
  EXPECT_NEAR(m.Measure({"Quicksand", false, 32}, "Hello").width * 2,
              m.Measure({"Quicksand", false, 64}, "Hello").width, 4);
  EXPECT_GT(m.Measure({"Quicksand", true, 64}, "Hello").width,
            m.Measure({"Quicksand", false, 64}, "Hello").width);
  platform.reset();
  world.SetPlatform(nullptr);
  EXPECT_NE(dynamic_cast<EstimatingTextMeasurer*>(&CurrentTextMeasurer()), nullptr);
}

TEST(SdlFontsAlone, AnUnreadableFontIsReportedOnceAndTheDefaultStandsIn) {
  const auto dir = std::filesystem::temp_directory_path() / ("qs_fonts_broken_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(std::filesystem::path(QS_ASSETS_DIR) / "fonts/Quicksand-Regular.ttf",
                             dir / "Quicksand-Regular.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(dir / "Broken-Regular.ttf") << "this is not a font";
  ASSERT_EQ(TTF_Init(), 0);
  {
    LogCapture log;
    SdlFonts fonts(dir);
    SizedFont* stand = fonts.Get("Broken", false, 24);
    EXPECT_EQ(stand, fonts.Get("Quicksand", false, 24));
    EXPECT_EQ(fonts.Get("Broken", false, 30), fonts.Get("Quicksand", false, 30));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.AnyContaining("[Text] Could not read the font " + (dir / "Broken-Regular.ttf").string()));
  }
  TTF_Quit();
}

TEST(SdlFontsAlone, HeadlessRunsCanMeasureWithTheRealFontsToo) {
  EstimatingTextMeasurer estimate;
  const FontRequest bold{"Quicksand", true, 64};
  float real = 0;
  {
    SdlTextMeasuring measuring(std::filesystem::path(QS_ASSETS_DIR) / "fonts");
    ASSERT_TRUE(measuring.Ok());
    real = CurrentTextMeasurer().Measure(bold, "Quillsong").width;
    EXPECT_LT(
        CurrentTextMeasurer().Measure(bold, "AV").width,
        CurrentTextMeasurer().Measure(bold, "A").width + CurrentTextMeasurer().Measure(bold, "V").width);
  }
  EXPECT_GT(real, 0);
  // Gone with it: the estimator answers again.
  EXPECT_FLOAT_EQ(CurrentTextMeasurer().Measure(bold, "Quillsong").width,
                  estimate.Measure(bold, "Quillsong").width);
}

TEST_F(SdlRenderTest, ALabelsMeasuredWidthIsTheWidthDrawn) {
  GameObject* cam = world.CreateObject("cam");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->backgroundColor = Color::Black();  // 96 px per unit
  auto* label = world.CreateObject("label")->AddComponent<TextLabel>();
  label->SetText("Handwriting");
  label->style.fontSize = 0.5f;  // 48 px: a rasterised size, drawn unscaled
  Step();
  Png png(Shot("measure"));
  ASSERT_TRUE(png.Ok());
  int left = png.Width(), right = -1;
  for (int y = 420; y < 540; ++y)
    for (int x = 0; x < png.Width(); ++x)
      if (png.At(x, y).r > 60) left = std::min(left, x), right = std::max(right, x);
  const Rect b = label->Bounds();
  // Ink lies within the advance box, a couple of pixels of side bearing inside.
  EXPECT_NEAR(float(right - left + 1), b.w * 96, 8);
  EXPECT_NEAR(float(left), 270 + b.x * 96, 6);
}

TEST(SdlFontsAlone, RasterSizesAreFewAndCloseToWhatIsAsked) {
  std::set<int> sizes;
  for (int px = 4; px <= 256; ++px) {
    const int b = SdlFonts::BucketSize(float(px));
    EXPECT_LE(std::fabs(float(b - px)) / float(px), 0.05f) << px;
    if (px <= 40) {
      EXPECT_EQ(b, px);
    }
    sizes.insert(b);
  }
  EXPECT_LT(sizes.size(), 90u);  // a scale tween from 41 to 256 px touches under 50 sizes
  EXPECT_EQ(SdlFonts::BucketSize(0), 0);
}

TEST_F(SdlRenderTest, AFullGlyphAtlasStartsAgainInsteadOfFailing) {
  GlyphAtlas atlas(platform->Renderer(), 64, 2);
  int placed = 0;
  while (atlas.Allocate(20, 20)) ++placed;
  EXPECT_GT(placed, 0);
  EXPECT_EQ(atlas.PageCount(), 2);
  EXPECT_FALSE(atlas.Allocate(100, 5));  // larger than a page
  atlas.Reset();
  EXPECT_EQ(atlas.PageCount(), 1);
  EXPECT_TRUE(atlas.Allocate(20, 20));

  // Drawing more glyphs than the real atlas holds still draws the frame.
  GameObject* cam = world.CreateObject("cam");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  auto* label = world.CreateObject("label")->AddComponent<TextLabel>();
  std::string all;
  for (char32_t c = 0x21; c < 0x17F; ++c) AppendUtf8(all, c);
  label->SetText(all);
  for (float size : {0.3f, 0.9f, 1.6f, 2.4f, 2.6f}) {
    label->style.fontSize = size;
    Step();
  }
  EXPECT_GT(platform->LastDrawCalls(), 0);
}

TEST_F(SdlRenderTest, EventsReachTheWorldInEnginePixels) {
  auto* events = world.CreateObject("events")->AddComponent<AppEvents>();
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  push(e);
  Step();
  EXPECT_TRUE(world.input().PointerPressed());
  EXPECT_EQ(world.input().PointerPosition(), (Vec2{10, 960 - 20}));  // y flipped to bottom-left

  // A mouse event made up from a touch is ignored; the touch itself drives the pointer.
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = SDL_TOUCH_MOUSEID;
  push(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  Step();
  ASSERT_EQ(world.input().TouchCount(), 1);
  EXPECT_EQ(world.input().FirstTouch()->position, (Vec2{270, 720}));
  EXPECT_TRUE(world.input().PointerHeld());

  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  push(e);
  e.key.repeat = 1;  // repeats are not new presses
  push(e);
  Step();
  EXPECT_TRUE(world.input().KeyPressed("Escape"));

  // Minimised twice, restored once: one pause, one resume. Then a close.
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  push(e);
  push(e);
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);
  push(e);
  Step();
  EXPECT_TRUE(world.QuitRequested());
  EXPECT_EQ(events->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(SdlRenderTest, AMouseButtonLetGoWhileTheWindowWasAwayIsReleasedOnItsReturn) {
  // The window hid with the button down, and the release went elsewhere: the
  // game would go on drawing with no button held and swallow the next press.
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  push(e);
  Step();
  ASSERT_TRUE(world.input().PointerHeld());
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  push(e);
  Step();
  EXPECT_TRUE(world.input().PointerHeld()) << "no release while away: the button may still be down";
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  push(e);
  Step();
  EXPECT_TRUE(world.input().PointerReleased());
  EXPECT_FALSE(world.input().PointerHeld());
  EXPECT_EQ(world.input().PointerPosition(), (Vec2{10, 960 - 20})) << "released where it was last seen";
}

TEST_F(SdlRenderTest, AScreenshotNeedsAFrame) {
  LogCapture log;
  const auto path =
      (std::filesystem::temp_directory_path() / ("qs_render_none_" + std::to_string(::getpid()) + ".png"))
          .string();
  EXPECT_FALSE(platform->SaveScreenshot(path));
  EXPECT_TRUE(log.Contains("[Platform] No frame has been drawn yet; no screenshot"));
  Step();
  EXPECT_TRUE(platform->SaveScreenshot(path));
  EXPECT_FALSE(platform->SaveScreenshot("/nonexistent/dir/x.png"));
}

TEST_F(SdlRenderTest, AHeadlessPlatformPlaysThroughTheRecordingDevice) {
  EXPECT_TRUE(platform->Audio().IsNull());
  EXPECT_EQ(&CurrentAudio(), &platform->Audio());
  world.SetPlatform(nullptr);
  platform.reset();
  EXPECT_TRUE(CurrentAudio().IsNull());  // the process-wide fallback again
  EXPECT_NE(&CurrentAudio(), nullptr);
}

TEST_F(SdlRenderTest, AnOffScreenImageIsDrawnAndUploadedAgainWhenItChanges) {
  const char* scene = R"({"objects": [
    {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
    {"name": "screen", "components": [{"type": "Sprite", "texture": "TestVideoImage", "size": [4, 4]}]}
  ]})";
  ASSERT_TRUE(SceneLoader::LoadSceneText(world, scene, "image.json"));
  auto image = RenderTexture::Create("TestVideoImage", 8, 8);
  image->Clear({1, 0, 0, 1});
  Step(2);
  {
    Png png(Shot("image-red"));
    ASSERT_TRUE(png.Ok());
    EXPECT_LE(ColourDistance(png.At(270, 480), {255, 0, 0}), 10);
  }
  std::vector<uint8_t> green(8 * 8 * 4, 0);
  for (size_t i = 1; i < green.size(); i += 4) green[i] = green[i + 2] = 255;
  ASSERT_TRUE(image->SwapPixels(green));
  Step(2);
  {
    Png png(Shot("image-green"));
    EXPECT_LE(ColourDistance(png.At(270, 480), {0, 255, 0}), 10);
  }
  // A new image under the same name and size is not taken for the old one.
  image.reset();
  auto replacement = RenderTexture::Create("TestVideoImage", 8, 8);
  replacement->Clear({0, 0, 0, 1});  // as many changes as the old image had
  replacement->Clear({0, 0, 1, 1});
  Step(2);
  Png png(Shot("image-blue"));
  EXPECT_LE(ColourDistance(png.At(270, 480), {0, 0, 255}), 10);
}

}  // namespace
}  // namespace qs::test

#endif
