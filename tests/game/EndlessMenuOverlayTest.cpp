// The screen-based menu overlay in a fixture scene of its own: which parts
// it finds by name, how far its panel slides, and the open and close slides.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "UiSceneTest.h"
#include "engine/backend/null/NullPlatform.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/EndlessMenuOverlay.h"

namespace qs::game {
void RegisterGameComponents();
}

namespace qs::game::test {
namespace {

namespace fs = std::filesystem;

class MenuOverlay : public UiSceneTest {
 protected:
  void Load(std::function<void(World&)> edit = {}) {
    ASSERT_TRUE(LoadFixture("MenuOverlay", "MenuOverlay.json", std::move(edit)));
    overlay = EndlessMenuOverlay::Instance();
    ASSERT_NE(overlay, nullptr);
  }
  float CameraY() { return world.MainCamera()->gameObject().Position().y; }

  EndlessMenuOverlay* overlay = nullptr;
};

TEST_F(MenuOverlay, TheHierarchyDecidesBetweenNamesAndAWorldPanelSlidesFarEnough) {
  Load();
  ASSERT_TRUE(overlay->IsUiReady());
  EXPECT_EQ(overlay->menuSlideRoot->name(), "Panel") << "earlier in the hierarchy than \"MenuRoot\"";
  EXPECT_FALSE(overlay->MenuUsesRectTransform());
  EXPECT_EQ(overlay->MenuWorldOnScreenPos(), (Vec3{0, 3, 0}));
  EXPECT_EQ(overlay->MenuWorldOffScreenPos(), (Vec3{0, 3 + 26, 0})) << "max(22, 2 x 10 + 6)";
  EXPECT_FALSE(overlay->menuSlideRoot->activeSelf()) << "starts closed";
  EXPECT_TRUE(overlay->toggleButton && overlay->infoButton && overlay->highScoresButton);
  EXPECT_FALSE(overlay->backButton);
  EXPECT_EQ(overlay->GameplayCamera(), world.MainCamera());
}

TEST_F(MenuOverlay, OpeningAndClosingSlideThePanelAndRaiseTheCamera) {
  Load();
  overlay->toggleButton->Click();
  EXPECT_TRUE(overlay->IsMenuOpen());
  EXPECT_TRUE(overlay->IsAnimating());
  EXPECT_FALSE(overlay->toggleButton->interactable);
  overlay->ToggleMenu();  // ignored while it slides
  EXPECT_TRUE(overlay->IsMenuOpen());
  Step(25);
  EXPECT_FALSE(overlay->IsAnimating());
  EXPECT_EQ(overlay->menuSlideRoot->LocalPosition(), (Vec3{0, 3, 0}));
  EXPECT_NEAR(CameraY(), 1 + 2.3f, 1e-4);
  overlay->toggleButton->Click();
  Step(25);
  EXPECT_FALSE(overlay->IsMenuOpen());
  EXPECT_FALSE(overlay->menuSlideRoot->activeSelf());
  EXPECT_NEAR(CameraY(), 1, 1e-4);
  EXPECT_TRUE(overlay->toggleButton->interactable);
  overlay->CloseMenu();  // closed: nothing
  EXPECT_FALSE(overlay->IsAnimating());
}

TEST_F(MenuOverlay, AScreenPanelWithoutAHeightSlidesByOnePointSixScreensAndTheExtra) {
  Load([](World& w) {
    GameObject* canvas = w.Find("Canvas");
    GameObject* root = w.CreateObject("MenuSlideRoot", canvas);
    root->AddComponent<RectTransform>()->sizeDelta = {0, 0};
    root->SetSiblingIndex(0);
    // The canvas is this object's first child, so its panel comes before "Panel".
    canvas->SetSiblingIndex(0);
  });
  ASSERT_EQ(overlay->menuSlideRoot->name(), "MenuSlideRoot");
  ASSERT_TRUE(overlay->MenuUsesRectTransform());
  const float h = 1920;  // the canvas's height in its reference units
  EXPECT_NEAR(overlay->MenuRectOffScreenPos().y - overlay->MenuRectOnScreenPos().y, 1.6f * h + 120, 0.5f);
}

TEST_F(MenuOverlay, GameOverFillsTheLabelsAndLocksTheMenu) {
  Load();
  overlay->ShowGameOver(42, 99);
  EXPECT_TRUE(overlay->IsGameOverVisible());
  EXPECT_EQ(world.Find("Score")->GetComponent<TextLabel>()->text(), "42");
  EXPECT_EQ(world.Find("HighScore")->GetComponent<TextLabel>()->text(), "99");
  overlay->ToggleMenu();
  EXPECT_FALSE(overlay->IsMenuOpen());
  EXPECT_FALSE(overlay->toggleButton->interactable);
}

TEST_F(MenuOverlay, InfoOpensTheOnePageTheSceneNamesAndASecondOverlayGoes) {
  Load([](World& w) { w.CreateObject("Another")->AddComponent<EndlessMenuOverlay>(); });
  overlay->infoButton->Click();
  EXPECT_EQ(platform.OpenedUrls(), (std::vector<std::string>{"https://quillsong.example/about"}));
  overlay->developerUrl = "file:///etc/passwd";
  overlay->OnInfoPressed();
  EXPECT_EQ(platform.OpenedUrls().size(), 1u) << "only web pages are opened";
  EXPECT_FALSE(world.Find("Another")) << "the second overlay removed its whole object";
}

}  // namespace
}  // namespace qs::game::test
