#include "game/ui/PlayfieldFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Grid.h"
#include "engine/core/Platform.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "engine/render/RoundedRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldSafeAreaAnchor.h"
#include "game/board/GameManager.h"
#include "game/levels/UIManager.h"
#include "game/progress/BarManager.h"
#include "game/progress/EndlessScoreManager.h"
#include "game/ui/DrawnBounds.h"
#include "game/ui/EndlessRefs.h"
#include "game/ui/EndlessWorldUiController.h"
#include "game/words/WordSelector.h"

namespace qs::game {
namespace {

using Slot = SingleInstance<PlayfieldFitter>;

// The card template's face, as shipped.
constexpr float kCardWidth = 4.9f, kCardHeight = 0.8f;

Rect SafeAreaOf(const World& w, Vec2 screen) {
  if (const Platform* p = w.platform()) return p->SafeArea();
  return {0, 0, screen.x, screen.y};
}

void Include(std::optional<Rect>& into, const std::optional<Rect>& b) {
  if (b) into = into ? Union(*into, *b) : *b;
}

// The menu toggles: the screen buttons that stay over the play screen
// (the endless one in a corner, a level's at the top).
std::vector<Button*> MenuToggles() {
  std::vector<Button*> out;
  if (EndlessWorldUiController* ui = EndlessWorldUiController::Instance())
    if (Button* b = ui->ToggleButton()) out.push_back(b);
  if (UIManager* lm = UIManager::Instance())
    if (Button* b = lm->menuToggleButton.get()) out.push_back(b);
  return out;
}

std::vector<Rect> ScreenButtons() {
  std::vector<Rect> out;
  for (Button* b : MenuToggles()) {
    RectTransform* rt = b->gameObject().GetComponent<RectTransform>();
    if (!rt || !b->gameObject().activeInHierarchy()) continue;
    const Rect r = rt->ScreenRect();
    if (r.w > 0 && r.h > 0) out.push_back(r);
  }
  return out;
}

}  // namespace

PlayfieldFitter* PlayfieldFitter::Instance() { return Slot::Get(); }

void PlayfieldFitter::Awake() {
  if (!Slot::ClaimOrDestroyComponent(*this)) return;
}

void PlayfieldFitter::OnDestroy() { Slot::Release(*this); }

// Every object of the scene exists by the first frame; the interface
// controller has cached the camera's place by then and is told of the new one.
void PlayfieldFitter::Start() { Fit(); }

// The BEST plate widens with the high score's digits as a record is set; only
// a plate that outgrows the measured top block asks for a new layout (the
// check allocates nothing, so steady frames stay free of allocations).
static std::optional<Rect> PlateBounds() {
  const EndlessScoreManager* s = EndlessScoreManager::Instance();
  const RoundedRect* r = s ? s->highScoreBackgroundRect.get() : nullptr;
  return r ? DrawnBounds(*r) : std::nullopt;
}

bool PlayfieldFitter::InputsChanged(const Camera& cam) const {
  const GameManager* gm = GameManager::Instance();
  if (cam.Screen() != lastScreen_ || SafeAreaOf(world(), cam.Screen()) != lastSafe_ ||
      (gm && gm->BoardCells().size() != lastBoardCount_))
    return true;
  const std::optional<Rect> plate = PlateBounds();
  return plate && Union(*plate, lastTop_) != lastTop_;
}

void PlayfieldFitter::LateUpdate() {
  Camera* cam = gameObject().GetComponent<Camera>();
  if (!cam) return;
  if (!fitted_ || InputsChanged(*cam)) Fit();
  if (!fitted_) return;
  // Between the board and the menu the size follows the camera's slide.
  const float gameY = layout_.cameraY;
  const float y = cam->gameObject().Position().y;
  const float t = std::abs(menuY_ - gameY) > 1e-4f ? Clamp01((y - gameY) / (menuY_ - gameY)) : 0;
  cam->orthographicSize = Lerp(layout_.orthographicSize, menuSize_, t);
}

PlayfieldLayoutInput PlayfieldFitter::Gather(Camera& cam) const {
  World& w = world();
  PlayfieldLayoutInput in;
  in.screen = cam.Screen();
  in.safeArea = SafeAreaOf(w, in.screen);
  in.cameraX = cam.gameObject().Position().x;
  in.margin = margin;
  in.gap = gap;
  std::optional<Rect> top;
  if (Tilemap* map = w.FindObjectOfType<Tilemap>()) Include(top, DrawnBounds(map->gameObject()));
  if (BarManager* bar = w.FindObjectOfType<BarManager>()) Include(top, DrawnBounds(bar->gameObject()));
  if (EndlessScoreManager* s = EndlessScoreManager::Instance()) Include(top, DrawnBounds(s->gameObject()));
  for (const std::string& name : alsoFit)
    if (GameObject* o = w.Find(name)) Include(top, DrawnBounds(*o, true));
  in.top = top.value_or(Rect{-3, -3, 6, 6});
  WordSelector* ws = WordSelector::Instance();
  in.hasCards = ws != nullptr;
  if (ws) {
    const int n = std::max(1, ws->maxActiveWords);
    const float halfW = kCardWidth / 2 + cardSideExtent, halfH = kCardHeight / 2 + 0.05f;
    const float lowest = ws->groundY, highest = ws->groundY + ws->verticalStep * float(n - 1);
    in.cardsLocal = {-halfW, lowest - halfH, 2 * halfW, highest - lowest + 2 * halfH};
    in.cardsX = designCardsX_.value_or(ws->gameObject().Position().x);
  }
  in.screenButtons = ScreenButtons();
  return in;
}

float PlayfieldFitter::FitMenu(const PlayfieldLayoutInput& in) const {
  EndlessWorldUiController* ui = EndlessWorldUiController::Instance();
  GameObject* menu = ui ? ui->MenuRoot() : nullptr;
  if (!menu) return layout_.orthographicSize;
  const Vec2 centre{in.cameraX, ui->CameraMenuPosition().y};
  std::vector<Rect> boxes;
  for (Drawable* d : menu->GetComponentsInChildren<Drawable>(false))
    if (auto b = DrawnBounds(*d)) boxes.push_back(*b);
  // The tutorial panel opens centred on the camera, over the menu.
  if (GameObject* panel = ui->TutorialRoot())
    if (auto b = DrawnBounds(*panel, true)) {
      const Vec3 at = panel->Position();
      boxes.push_back({b->x - at.x + centre.x, b->y - at.y + centre.y, b->w, b->h});
    }
  return FitOrthographicSize(in.screen, in.safeArea, centre, boxes, in.screenButtons, margin, gap);
}

void PlayfieldFitter::Fit() {
  Camera* cam = gameObject().GetComponent<Camera>();
  if (!cam || cam->Screen().x <= 0 || cam->Screen().y <= 0) return;
  World& w = world();
  // The toggles first: the layout keeps clear of where they end up.
  KeepTogglesInSafeArea(cam->Screen(), SafeAreaOf(w, cam->Screen()));
  const PlayfieldLayoutInput in = Gather(*cam);
  if (!designCardsX_ && in.hasCards) designCardsX_ = in.cardsX;  // where the scene put it
  const bool wasFitted = fitted_;
  const float oldGameY = layout_.cameraY;
  layout_ = SolvePlayfieldLayout(in);
  if (WordSelector* ws = WordSelector::Instance()) {
    GameObject& stack = ws->gameObject();
    // The stack's place is the fitter's now; the scene's anchor would move it back.
    if (auto* anchor = stack.GetComponent<WorldSafeAreaAnchor>()) anchor->SetEnabled(false);
    const Vec3 p = stack.Position();
    const Vec3 moved{layout_.cards.x - p.x, layout_.cards.y - p.y, 0};
    stack.SetPosition({layout_.cards.x, layout_.cards.y, p.z});
    for (const std::string& name : moveWithCards)
      if (GameObject* o = w.Find(name)) o->SetPosition(o->Position() + moved);
  }
  EndlessWorldUiController* ui = EndlessWorldUiController::Instance();
  menuY_ = ui && ui->MenuRoot() ? ui->CameraMenuPosition().y : layout_.cameraY;
  menuSize_ = FitMenu(in);
  Vec3 camPos = cam->gameObject().Position();
  const Vec3 game{camPos.x, layout_.cameraY, camPos.z};
  if (ui) {
    ui->MoveCameraGamePosition(game);
  } else if (!wasFitted || std::abs(camPos.y - oldGameY) < 1e-4f) {
    cam->gameObject().SetPosition(game);
  }
  if (!ui || !ui->IsMenuOpen()) cam->orthographicSize = layout_.orthographicSize;
  CoverViewWithHiders(*cam);
  fitted_ = true;
  lastScreen_ = cam->Screen();
  lastSafe_ = in.safeArea;
  if (const GameManager* gm = GameManager::Instance()) lastBoardCount_ = gm->BoardCells().size();
  lastTop_ = in.top;
}

// The menu toggles sit in a corner of their canvas; a notch or a system bar
// on that side moves them in by its width, so they keep the margin the scene
// gave them from the safe area's edge.
void PlayfieldFitter::KeepTogglesInSafeArea(Vec2 screen, const Rect& s) {
  // A level's toggle is left alone while its menu is out: it is sliding or parked.
  UIManager* lm = UIManager::Instance();
  if (lm && (lm->isMenuOpen || lm->IsSliding())) return;
  std::vector<Button*> toggles = MenuToggles();
  for (Button* b : toggles) {
    RectTransform* rt = b ? b->gameObject().GetComponent<RectTransform>() : nullptr;
    Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!rt || !canvas) continue;
    auto it = std::find_if(togglePlaces_.begin(), togglePlaces_.end(),
                           [rt](const auto& p) { return p.first.get() == rt; });
    if (it == togglePlaces_.end()) {
      togglePlaces_.emplace_back(rt->RefTo<RectTransform>(), rt->anchoredPosition);
      it = togglePlaces_.end() - 1;
    }
    const float k = std::max(1e-4f, canvas->ScaleFactor());
    Vec2 shift{0, 0};
    if (rt->anchorMin.x <= 0 && rt->anchorMax.x <= 0) shift.x = s.x / k;
    if (rt->anchorMin.x >= 1 && rt->anchorMax.x >= 1) shift.x = -(screen.x - s.x - s.w) / k;
    if (rt->anchorMin.y <= 0 && rt->anchorMax.y <= 0) shift.y = s.y / k;
    if (rt->anchorMin.y >= 1 && rt->anchorMax.y >= 1) shift.y = -(screen.y - s.y - s.h) / k;
    const Vec2 moved = it->second + shift - rt->anchoredPosition;
    rt->anchoredPosition = it->second + shift;
    // A level's menu slides its toggle between two places it took at start:
    // both move with it, or closing the menu would put it back under the notch.
    if (lm && lm->Started() && lm->toggleRect.get() == rt) {
      lm->toggleButtonOnScreenPos = lm->toggleButtonOnScreenPos + moved;
      lm->toggleButtonOffScreenPos = lm->toggleButtonOffScreenPos + moved;
    }
  }
}

// The dimming rectangles behind the end screen, the tutorial and the night
// theme were drawn for a phone's shape; a wider or taller view would show
// their edges.
void PlayfieldFitter::CoverViewWithHiders(const Camera& cam) {
  World& w = world();
  const float size = std::max(layout_.orthographicSize, menuSize_);
  const float aspect = cam.Aspect();
  const float needH = 2 * size + 2, needW = 2 * size * aspect + 2;
  std::vector<RoundedRect*> hiders;
  auto add = [&](GameObject* o) {
    if (!o) return;
    if (auto* r = o->GetComponent<RoundedRect>()) hiders.push_back(r);
  };
  if (auto* m = FindMarker<EndlessEndGameHiderRef>(w)) add(&m->gameObject());
  if (auto* m = FindMarker<NightModeHider>(w)) add(&m->gameObject());
  if (EndlessWorldUiController* ui = EndlessWorldUiController::Instance()) add(ui->TutorialHiderRoot());
  for (RoundedRect* r : hiders) {
    const Vec3 s = r->gameObject().LossyScale();
    const float sx = std::max(1e-4f, std::abs(s.x)), sy = std::max(1e-4f, std::abs(s.y));
    r->width = std::max(r->width, needW / sx);
    r->height = std::max(r->height, needH / sy);
  }
}

void RegisterPlayfieldFitter() {
  ComponentRegistry::Get().Register<PlayfieldFitter>(
      "PlayfieldFitter", [](PlayfieldFitter& c, FieldReader& f) {
        f("margin", c.margin)("gap", c.gap)("cardSideExtent", c.cardSideExtent)("alsoFit", c.alsoFit)(
            "moveWithCards", c.moveWithCards);
      });
}

}  // namespace qs::game
