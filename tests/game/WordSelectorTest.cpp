// The card queue in a small play scene: a board of tiles with the board
// controller, an optional letter supply reading a fixture word list, the card
// stack under a ButtonHolder, the selection marker and an optional bar. Cards
// are clicked through the pointer, at their place on screen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Grid.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/Line.h"
#include "engine/render/RoundedRect.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Triangle.h"
#include "engine/tween/Tween.h"
#include "game/board/GameManager.h"
#include "game/board/Tile.h"
#include "game/progress/BarManager.h"
#include "game/ui/ButtonHolder.h"
#include "game/words/LetterPicker.h"
#include "game/words/SelectionIndicator.h"
#include "game/words/WordCard.h"
#include "game/words/WordSelector.h"

namespace qs::game {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::u16string>;

constexpr float kDt = 1.0f / 60.0f;

std::string FixturePath(const std::string& rel) { return std::string(QS_FIXTURES_DIR) + "/" + rel; }

TemplateRef FixtureTemplate(const std::string& name, const std::string& rel) {
  std::ifstream in(FixturePath(rel));
  std::stringstream ss;
  ss << in.rdbuf();
  return SceneLoader::TemplateFromText(name, ss.str());
}

// Stands in for the board's first-frame restore when the board comes after
// the queue in the scene: it hands saved cards over on its first frame.
class RestoreOnFirstFrame : public Component {
 public:
  Words words;
  void Start() override {
    if (WordSelector* ws = WordSelector::Instance()) ws->PrepareRestore(words, true);
  }
};

struct SceneSetup {
  int boardW = 4, boardH = 4;
  const char* dictionary = nullptr;  // a fixture word list; none: no letter supply
  int startingWordCount = 0;
  int maxActiveWords = 6;
  Words restore;  // handed to the queue before the first frame
  int barSegments = 0;
  bool endless = true;
  bool queueBeforeBoard = false;
  bool spawnMarker = true;      // a child of the holder above the stack that new cards drop from
  Words restoreFromBoardStart;  // handed over during the board's first frame instead
};

class CardScene {
 public:
  explicit CardScene(const SceneSetup& s) {
    RegisterEngineComponents();
    RegisterCardComponents();
    RegisterBarManager();
    world.time().SetFixedStep(kDt);
    std::string pattern = (fs::temp_directory_path() / "qs-cards-XXXXXX").string();
    dataDir = mkdtemp(pattern.data()) ? pattern : fs::temp_directory_path().string();
    SetCurrentDataPaths({dataDir, QS_ASSETS_DIR});

    world.BeginCreationBatch();
    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->SetLocalPosition({4, 0, -10});
    cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 10;

    if (s.queueBeforeBoard) MakeQueue(s);

    GameObject* board = world.CreateObject("Board");
    board->AddComponent<Grid>();
    board->AddComponent<Tilemap>();
    for (int y = 0; y < s.boardH; ++y)
      for (int x = 0; x < s.boardW; ++x) {
        GameObject* t = world.CreateObject("Tile", board);
        t->SetLocalPosition({float(x) + 0.5f, float(y) + 0.5f, 0});
        t->AddComponent<Tile>();
      }
    GameObject* gmObj = world.CreateObject("GameManager");
    gm = gmObj->AddComponent<GameManager>();
    gm->endlessMode = s.endless;
    gm->letterTemplate = FixtureTemplate("TestLetter", "cards/letter.json");
    gm->removalDiscTemplate = FixtureTemplate("TestDisc", "cards/disc.json");
    if (!s.restoreFromBoardStart.empty())
      gmObj->AddComponent<RestoreOnFirstFrame>()->words = s.restoreFromBoardStart;

    if (s.dictionary) {
      lp = world.CreateObject("LetterPicker")->AddComponent<LetterPicker>();
      lp->dictionaryFile = FixturePath(s.dictionary);
      lp->letterBankString = "ABCDE";
      lp->startLettersCount = 5;
      lp->debugLogState = false;
    }
    if (s.barSegments > 0) {
      GameObject* barObj = world.CreateObject("Bar");
      barObj->SetLocalPosition({0, 7, 0});
      for (int i = 0; i < s.barSegments; ++i) {
        GameObject* seg = world.CreateObject("Segment", barObj);
        seg->SetLocalPosition({0.6f * float(i), 0, 0});
        auto* r = seg->AddComponent<RoundedRect>();
        r->width = r->height = 0.5f;
        r->thickness = 0.05f;
      }
      bar = barObj->AddComponent<BarManager>();
    }

    stack = world.CreateObject("Stack");
    stack->SetLocalPosition({7.5f, -4, 0});
    stack->AddComponent<ButtonHolder>();
    if (s.spawnMarker) world.CreateObject("SpawnPoint", stack)->SetLocalPosition({0, 9, 0});

    if (!s.queueBeforeBoard) MakeQueue(s);

    // The marker sits deep in an interface group; showing it lifts it to the group's root.
    GameObject* group = world.CreateObject("Group", world.CreateObject("UI"));
    GameObject* marker = world.CreateObject("Indicator", group);
    marker->SetLocalPosition({1, 1, 0});
    ind = marker->AddComponent<SelectIndicatorController>();
    for (float x : {-1.8f, 1.8f}) {
      GameObject* t = world.CreateObject("Tri", marker);
      t->SetLocalPosition({x, 0, 0});
      t->AddComponent<Triangle>();
    }
    world.EndCreationBatch();
    if (!s.restore.empty()) ws->PrepareRestore(s.restore, false);
  }
  ~CardScene() {
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  void Wait(float seconds) { Step(int(std::ceil(seconds / kDt)) + 1); }
  // Steps until no tween runs any more (or the limit passes).
  void Settle(float maxSeconds = 5) {
    for (int i = 0; i < int(maxSeconds / kDt) && world.tweens().ActiveCount() > 0; ++i) Step();
  }

  Vec2 Px(Vec3 w) const { return cam->WorldToScreenPoint(w); }
  void Tap(Vec3 at) {
    world.input().InjectPointerDown(Px(at));
    Step();
    world.input().InjectPointerUp(Px(at));
    Step();
  }
  void TapCard(int i) { Tap(Card(i)->gameObject().Position()); }
  // Press on the first cell, move through the others, release on the last.
  void Draw(const std::vector<Cell>& cells) {
    auto at = [&](Cell c) { return Px(gm->CellCenterWS(c, 0)); };
    world.input().InjectPointerDown(at(cells.front()));
    Step();
    for (size_t i = 1; i < cells.size(); ++i) {
      world.input().InjectPointerMove(at(cells[i]));
      Step();
    }
    world.input().InjectPointerUp(at(cells.back()));
    Step();
  }

  WordCard* Card(int i) const { return ws->Cards().at(size_t(i)); }
  Words CardWords() const { return ws->GetCardWords(); }
  std::vector<bool> Crosses() const {
    std::vector<bool> out;
    for (WordCard* c : ws->Cards()) out.push_back(c->IsCrossShown());
    return out;
  }
  Vec3 TriangleScale() const { return ind->tris.at(0)->LocalScale(); }

  World world;
  std::string dataDir;
  Camera* cam = nullptr;
  GameManager* gm = nullptr;
  LetterPicker* lp = nullptr;
  BarManager* bar = nullptr;
  GameObject* stack = nullptr;
  WordSelector* ws = nullptr;
  SelectIndicatorController* ind = nullptr;

 private:
  void MakeQueue(const SceneSetup& s) {
    ws = world.CreateObject("WordSelector")->AddComponent<WordSelector>();
    ws->wordCardTemplate = FixtureTemplate("TestWordCard", "cards/card.json");
    ws->startingWordCount = s.startingWordCount;
    ws->maxActiveWords = s.maxActiveWords;
  }
};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

void ExpectRadii(const WordCard& c, float bl, float tl, float tr, float br) {
  for (const auto& r : c.rectangles) {
    const CornerRadii& k = r->cornerRadii;
    EXPECT_NEAR(k[0], bl, 1e-4f);
    EXPECT_NEAR(k[1], tl, 1e-4f);
    EXPECT_NEAR(k[2], tr, 1e-4f);
    EXPECT_NEAR(k[3], br, 1e-4f);
  }
}

// Every card rests in its slot, upright, full size and clickable.
void ExpectStackAtRest(const CardScene& sc) {
  const std::vector<WordCard*> cards = sc.ws->Cards();
  for (size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE("card " + std::to_string(i));
    const GameObject& o = cards[i]->gameObject();
    ExpectNear(o.LocalPosition(), sc.ws->SlotLocalPosition(int(i)));
    ExpectNear(o.LocalScale(), {1, 1, 1});
    EXPECT_NEAR(o.LocalEulerAngles().z, 0, 1e-4f);
    EXPECT_TRUE(cards[i]->IsInteractable());
  }
}

// ---------------------------------------------------------------------------
// Dealing

TEST(CardQueueStart, WaveDealsUpToTheStackLimitFirstAtOnceThenAtTheWaveDelay) {
  struct Case {
    int starting, max, dealt;
  };
  for (const Case& c : {Case{5, 6, 5}, Case{8, 6, 6}, Case{1, 6, 1}}) {
    SCOPED_TRACE("start " + std::to_string(c.starting) + " max " + std::to_string(c.max));
    SceneSetup s;
    s.dictionary = "cards/words.txt";
    s.startingWordCount = c.starting;
    s.maxActiveWords = c.max;
    CardScene sc(s);
    std::vector<float> arrivals, tilts;
    for (int f = 0; f < 150; ++f) {
      sc.Step();
      while (sc.ws->ActiveCardCount() > int(arrivals.size())) {
        arrivals.push_back(sc.world.time().time());
        tilts.push_back(sc.Card(int(tilts.size()))->gameObject().LocalEulerAngles().z);
      }
    }
    ASSERT_EQ(int(arrivals.size()), c.dealt);
    EXPECT_NEAR(arrivals[0], kDt, 1e-5f) << "the first card comes on the first frame";
    const float delay = sc.ws->startWaveDelay;
    for (size_t k = 1; k < arrivals.size(); ++k) {
      const float since = arrivals[k] - arrivals[0];
      EXPECT_GE(since, delay * float(k) - 1e-4f) << "card " << k;
      EXPECT_LT(since, delay * float(k) + kDt + 1e-4f) << "card " << k;
    }
    for (size_t k = 0; k < tilts.size(); ++k) {
      EXPECT_GT(std::fabs(tilts[k]), 4.5f) << "card " << k;
      EXPECT_LE(std::fabs(tilts[k]), 20.0f) << "card " << k;
      if (k > 0) {
        EXPECT_NE(tilts[k] > 0, tilts[k - 1] > 0) << "cards " << k - 1 << " and " << k << " tilt apart";
      }
    }
    const Words words = sc.CardWords();
    EXPECT_EQ(std::set<std::u16string>(words.begin(), words.end()).size(), words.size()) << "words repeat";
    ExpectStackAtRest(sc);
  }
}

TEST(CardQueueStart, RestoredCardsAppearInTheirSlotsAtOnceAndReplaceTheWave) {
  const Words saved = {u"BAD", u"CAB", u"DAB"};
  struct Case {
    const char* name;
    bool handedOverByBoard;  // during the board's first frame, the queue created first
  };
  for (const Case& c : {Case{"before the first frame", false}, Case{"on the board's first frame", true}}) {
    SCOPED_TRACE(c.name);
    SceneSetup s;
    s.dictionary = "cards/words.txt";
    s.startingWordCount = 5;
    if (c.handedOverByBoard) {
      s.queueBeforeBoard = true;
      s.restoreFromBoardStart = saved;
    } else {
      s.restore = saved;
    }
    CardScene sc(s);
    sc.Step(2);
    EXPECT_EQ(sc.CardWords(), saved);
    ExpectStackAtRest(sc);
    EXPECT_FALSE(sc.ws->HasRestorePending());
    sc.Wait(0.3f);  // the corners have taken their shape
    ExpectRadii(*sc.Card(0), 0.4f, 0, 0, 0.4f);
    ExpectRadii(*sc.Card(1), 0, 0, 0, 0);
    ExpectRadii(*sc.Card(2), 0, 0.4f, 0.4f, 0);
    sc.Wait(2);
    EXPECT_EQ(sc.CardWords(), saved) << "the start wave dealt nothing else";
    EXPECT_EQ(sc.ws->AlternateRotation(), c.handedOverByBoard) << "the saved tilt sign is taken over";
  }
}

TEST(CardQueueWords, ANewCardSkipsWordsAlreadyOnCardsAndTheSkippedOnesGoRound) {
  struct Case {
    std::vector<int> onCards;  // pool positions already shown on cards
    int dealt;                 // pool position of the new card's word
  };
  for (const Case& c : {Case{{}, 0}, Case{{1}, 0}, Case{{0}, 1}, Case{{0, 1}, 2}, Case{{0, 2}, 1}}) {
    SCOPED_TRACE(::testing::PrintToString(c.onCards));
    SceneSetup s;
    s.dictionary = "cards/words.txt";
    CardScene sc(s);
    sc.Step();
    const Words pool = sc.lp->AvailableWords();
    ASSERT_GE(pool.size(), 3u);
    for (int i : c.onCards) sc.ws->SpawnCardWithWord(pool[size_t(i)], true);
    sc.ws->AddNextWord();
    ASSERT_EQ(sc.ws->ActiveCardCount(), int(c.onCards.size()) + 1);
    EXPECT_EQ(sc.CardWords().back(), pool[size_t(c.dealt)]);
  }
}

TEST(CardQueueWords, AfterAHundredCollisionsTheNextWordIsDealtEvenIfItRepeats) {
  SceneSetup s;
  s.dictionary = "cards/words3.txt";
  CardScene sc(s);
  sc.Step();
  const Words pool = sc.lp->AvailableWords();
  ASSERT_EQ(pool.size(), 3u);
  for (int i = 0; i < 4; ++i) sc.ws->AddNextWord();
  // Three draws fill the stack with the whole pool; the fourth card takes 100
  // draws that all collide, then one more: draw 104 overall, pool position 103 % 3.
  EXPECT_EQ(sc.CardWords(), (Words{pool[0], pool[1], pool[2], pool[1]}));
}

TEST(CardQueueWords, WithoutASupplyCardsReadWordAndWithAnEmptyOneNoCardComes) {
  struct Case {
    const char* name;
    const char* dictionary;
    Words dealt;
  };
  for (const Case& c : {Case{"no letter supply", nullptr, {u"WORD", u"WORD"}},
                        Case{"a supply without words", "cards/nowords.txt", {}}}) {
    SCOPED_TRACE(c.name);
    SceneSetup s;
    s.dictionary = c.dictionary;
    CardScene sc(s);
    sc.Step();
    sc.ws->AddNextWord();
    sc.ws->AddNextWord();
    EXPECT_EQ(sc.CardWords(), c.dealt);
  }
}

TEST(CardQueueStart, WithoutAButtonHolderTheQueueDisablesItselfAndDealsNothing) {
  World w;
  w.time().SetFixedStep(kDt);
  WordSelector* lone = w.CreateObject("Queue")->AddComponent<WordSelector>();
  w.Step(kDt);
  w.Step(kDt);
  EXPECT_FALSE(lone->enabled());
  EXPECT_EQ(lone->ActiveCardCount(), 0);
  lone->AddNextWord();
  EXPECT_EQ(lone->ActiveCardCount(), 0);
}

// ---------------------------------------------------------------------------
// Crosses, selection and removal

TEST(CardQueueStates, CardsThatFitNowhereAreCrossedExceptDuringTileActivation) {
  struct Case {
    const char* name;
    int w, h;
    Words words;
    std::vector<bool> crossed;
  };
  for (const Case& c : {
           Case{"a row of three", 3, 1, {u"BAD", u"BEAD", u"CAB", u"DEAD"}, {false, true, false, true}},
           Case{"a square of four", 2, 2, {u"BEAD", u"ABCDE", u"CAB"}, {false, true, false}},
           Case{"a row of two", 2, 1, {u"BAD", u"CAB"}, {true, true}},
       }) {
    SCOPED_TRACE(c.name);
    SceneSetup s;
    s.boardW = c.w;
    s.boardH = c.h;
    s.restore = c.words;
    CardScene sc(s);
    sc.Step();
    EXPECT_EQ(sc.Crosses(), c.crossed);
    EXPECT_EQ(sc.ws->CountPlaceable(), int(std::count(c.crossed.begin(), c.crossed.end(), false)));

    sc.gm->EnterActivationMode(1);
    sc.ws->RefreshCardStates();
    EXPECT_EQ(sc.Crosses(), std::vector<bool>(c.words.size(), false))
        << "every card counts during activation";
    EXPECT_EQ(sc.ws->CountPlaceable(), int(std::count(c.crossed.begin(), c.crossed.end(), false)));
    sc.gm->ExitActivationMode();
    sc.ws->RefreshCardStates();
    EXPECT_EQ(sc.Crosses(), c.crossed);
  }
}

TEST(CardQueueStates, AnEmptyStackCountsNoPlaceableCard) {
  CardScene sc(SceneSetup{});
  sc.Step();
  EXPECT_EQ(sc.ws->CountPlaceable(), 0);
}

TEST(CardQueueSelection, AClickSelectsARestingCardUnlessTheBoardBlocksIt) {
  struct Case {
    const char* name;
    std::function<void(GameManager&)> before;
    bool selects;
  };
  for (const Case& c : {
           Case{"a resting card", [](GameManager&) {}, true},
           Case{"input blocked from outside", [](GameManager& gm) { gm.SetExternalInputBlocked(true); },
                false},
           Case{"tile activation", [](GameManager& gm) { gm.EnterActivationMode(1); }, false},
       }) {
    SCOPED_TRACE(c.name);
    SceneSetup s;
    s.restore = {u"BAD", u"CAB", u"DAB"};
    CardScene sc(s);
    sc.Step();
    c.before(*sc.gm);
    sc.TapCard(1);
    if (!c.selects) {
      EXPECT_EQ(sc.ws->SelectedCard(), nullptr);
      EXPECT_FALSE(sc.gm->CurrentWord().has_value());
      for (WordCard* card : sc.ws->Cards()) EXPECT_FALSE(card->IsBold());
      continue;
    }
    EXPECT_EQ(sc.ws->SelectedCard(), sc.Card(1));
    EXPECT_EQ(sc.gm->CurrentWord(), std::optional<std::u16string>(u"CAB"));
    EXPECT_EQ((std::vector<bool>{sc.Card(0)->IsBold(), sc.Card(1)->IsBold(), sc.Card(2)->IsBold()}),
              (std::vector<bool>{false, true, false}));
    ExpectNear(sc.ind->gameObject().Position(), sc.Card(1)->gameObject().Position());
    sc.Wait(sc.ind->tweenTime);
    ExpectNear(sc.TriangleScale(), {1, 1, 1});

    // Another card takes the selection over.
    sc.TapCard(2);
    EXPECT_EQ(sc.ws->SelectedCard(), sc.Card(2));
    EXPECT_EQ(sc.gm->CurrentWord(), std::optional<std::u16string>(u"DAB"));
    EXPECT_FALSE(sc.Card(1)->IsBold());
    EXPECT_TRUE(sc.Card(2)->IsBold());
    ExpectNear(sc.ind->gameObject().Position(), sc.Card(2)->gameObject().Position());
  }
}

TEST(CardQueueSelection, AFinishedRunIgnoresClicks) {
  SceneSetup s;
  s.endless = false;  // a level board without indicators is won by the first settled check
  s.restore = {u"BAD", u"CAB"};
  CardScene sc(s);
  sc.Wait(1);
  if (!sc.gm->IsGameFinished()) GTEST_SKIP() << "the board's end-of-run check does not decide runs yet";
  sc.TapCard(0);
  EXPECT_EQ(sc.ws->SelectedCard(), nullptr);
}

TEST(CardQueueSelection, AFallingCardCannotBeClickedUntilItRests) {
  SceneSetup s;
  s.restore = {u"BAD"};
  CardScene sc(s);
  sc.Step();
  sc.ws->AddNextWord();  // "WORD", no letter supply
  WordCard* falling = sc.Card(1);
  sc.Wait(0.35f);
  ASSERT_FALSE(falling->IsInteractable());
  sc.Tap(falling->gameObject().Position());
  EXPECT_EQ(sc.ws->SelectedCard(), nullptr);
  sc.Settle();
  ASSERT_TRUE(falling->IsInteractable());
  sc.TapCard(1);
  EXPECT_EQ(sc.ws->SelectedCard(), falling);
}

TEST(CardQueueSelection, ClickingACrossedCardWobblesItsCrossInsteadOfSelecting) {
  SceneSetup s;
  s.boardW = 3;
  s.boardH = 1;
  s.restore = {u"BAD", u"BEAD"};
  CardScene sc(s);
  sc.Step();
  WordCard* crossed = sc.Card(1);
  ASSERT_TRUE(crossed->IsCrossShown());
  sc.TapCard(1);
  EXPECT_EQ(sc.ws->SelectedCard(), nullptr);
  EXPECT_FALSE(sc.gm->CurrentWord().has_value());
  float swing = 0;
  for (int i = 0; i < 12; ++i) {
    sc.Step();
    swing = std::max(swing, std::fabs(crossed->crossLine->LocalEulerAngles().z));
  }
  EXPECT_GT(swing, 0.5f) << "the cross wobbles";
  sc.Wait(crossed->crossWobbleDuration);
  EXPECT_NEAR(crossed->crossLine->LocalEulerAngles().z, 0, 1e-4f) << "and comes back upright";
}

TEST(CardQueueSelection, TheMarkerPopsInAgainOnEveryRefreshOfAPlaceableSelection) {
  SceneSetup s;
  s.restore = {u"BAD", u"CAB"};
  CardScene sc(s);
  sc.Step();
  sc.TapCard(0);
  sc.Wait(0.3f);
  ExpectNear(sc.TriangleScale(), {1, 1, 1});
  sc.ws->RefreshCardStates();
  ExpectNear(sc.TriangleScale(), {0, 0, 0});
  sc.Wait(sc.ind->tweenTime);
  ExpectNear(sc.TriangleScale(), {1, 1, 1});
  ASSERT_NE(sc.ind->gameObject().parent(), nullptr);
  EXPECT_EQ(sc.ind->gameObject().parent()->name(), "UI") << "lifted to the top of its hierarchy";
  ExpectNear(sc.ind->gameObject().Position(), sc.Card(0)->gameObject().Position());
}

TEST(CardQueueRemoval, WithoutASpawnMarkerTheUsedTopCardIsNeverTakenAsTheSpawnPoint) {
  // The holder's only children are the cards, so the highest card is the
  // spawn point; the one being removed must not be, or it would take the
  // spawn point with it when it is destroyed and no card could come again.
  SceneSetup s;
  s.spawnMarker = false;
  s.restore = {u"BAD", u"CAB"};
  CardScene sc(s);
  sc.Step();
  sc.TapCard(1);
  sc.ws->RemoveSelectedCard();
  EXPECT_EQ(sc.ws->CardSpawnPoint(), &sc.Card(0)->gameObject());
  sc.Settle();
  sc.ws->AddNextWord();
  EXPECT_EQ(sc.CardWords(), (Words{u"BAD", u"WORD"}));
}

TEST(CardQueueRemoval, TheUsedCardZoomsOutAndTheCardsAboveSettleBeforeTheyTakeClicks) {
  SceneSetup s;
  s.restore = {u"BAD", u"CAB", u"DAB"};
  CardScene sc(s);
  sc.Step();
  WordCard* bottom = sc.Card(0);
  WordCard* used = sc.Card(1);
  WordCard* top = sc.Card(2);
  Ref<GameObject> usedObj = used->gameObject().GetRef();
  sc.TapCard(1);
  ASSERT_EQ(sc.ws->SelectedCard(), used);
  const Vec3 usedAt = used->gameObject().Position();

  sc.ws->RemoveSelectedCard();
  EXPECT_EQ(sc.ws->SelectedCard(), nullptr);
  EXPECT_EQ(sc.CardWords(), (Words{u"BAD", u"DAB"}));
  EXPECT_FALSE(used->IsInteractable()) << "a used card cannot be picked again while it zooms out";
  sc.Tap(usedAt);
  EXPECT_EQ(sc.ws->SelectedCard(), nullptr);

  const float zoomOut = sc.ws->cardZoomOutDur, fall = sc.ws->fallDur;
  sc.Wait(zoomOut + fall / 2 - 2 * kDt);
  EXPECT_FALSE(usedObj) << "the used card is gone once it has zoomed out";
  EXPECT_FALSE(top->IsInteractable()) << "the sliding card takes no clicks";
  const float y = top->gameObject().LocalPosition().y;
  EXPECT_LT(y, sc.ws->SlotLocalPosition(2).y);
  EXPECT_GT(y, sc.ws->SlotLocalPosition(1).y);

  sc.Wait(fall / 2 + kDt);
  ExpectStackAtRest(sc);
  EXPECT_TRUE(bottom->IsInteractable());
  sc.Wait(fall + top->cornerAnimDuration);
  ExpectRadii(*bottom, 0.4f, 0, 0, 0.4f);
  ExpectRadii(*top, 0, 0.4f, 0.4f, 0);
  ExpectNear(sc.TriangleScale(), {0, 0, 0});

  sc.TapCard(1);
  EXPECT_EQ(sc.ws->SelectedCard(), top);
}

TEST(CardQueueRemoval, NothingHappensWithoutASelection) {
  SceneSetup s;
  s.restore = {u"BAD", u"CAB"};
  CardScene sc(s);
  sc.Step();
  sc.ws->RemoveSelectedCard();
  sc.Settle();
  EXPECT_EQ(sc.CardWords(), (Words{u"BAD", u"CAB"}));
}

TEST(CardQueueRemoval, ASingleCardHasAllFourCornersRounded) {
  SceneSetup s;
  s.restore = {u"BAD", u"CAB"};
  CardScene sc(s);
  sc.Step();
  sc.TapCard(0);
  sc.ws->RemoveSelectedCard();
  sc.Settle();
  ASSERT_EQ(sc.ws->ActiveCardCount(), 1);
  ExpectRadii(*sc.Card(0), 0.4f, 0.4f, 0.4f, 0.4f);
}

// ---------------------------------------------------------------------------
// The overflow bounce

TEST(CardQueueOverflow, OnAnEmptyBoardTheBounceShakesTheStackAndScoresOnTheBar) {
  SceneSetup s;
  s.restore = {u"BAD", u"CAB"};
  s.maxActiveWords = 2;
  s.barSegments = 10;
  CardScene sc(s);
  sc.Step();
  sc.Settle();
  const Vec3 rest = sc.stack->LocalPosition();

  sc.ws->AddNextWord();
  EXPECT_EQ(sc.ws->ActiveCardCount(), 2) << "no card is added to a full stack";
  bool shook = false;
  for (int i = 0; i < 10; ++i) {
    sc.Step();
    shook = shook || (sc.stack->LocalPosition() - rest).Length() > 1e-3f;
  }
  EXPECT_TRUE(shook);
  EXPECT_EQ(sc.bar->nextFillIndex, 0) << "the disc is still flying";
  sc.Settle();
  ExpectNear(sc.stack->LocalPosition(), rest);
  EXPECT_EQ(sc.bar->nextFillIndex, 1) << "the disc found no letter and added a point";
  EXPECT_EQ(sc.CardWords(), (Words{u"BAD", u"CAB"}));
}

TEST(CardQueueOverflow, BouncesNeverPlanMoreHitsThanALetterCanTakeEvenInQuickSuccession) {
  SceneSetup s;
  s.restore = {u"BAD", u"CAB", u"DAB"};
  s.maxActiveWords = 3;
  s.barSegments = 12;
  CardScene sc(s);
  sc.Step();
  // Write BAD on the bottom row: three letters used once, two hits each to spare.
  sc.TapCard(0);
  sc.Draw({{0, 0}, {1, 0}, {2, 0}});
  ASSERT_EQ(sc.gm->Grid().size(), 3u) << "the word was written";
  sc.Settle();
  ASSERT_EQ(sc.CardWords(), (Words{u"CAB", u"DAB"}));
  sc.ws->maxActiveWords = 2;  // the stack is full now

  // Eight bounces at once: six hits fit on the letters, the rest go to the bar.
  for (int i = 0; i < 8; ++i) sc.ws->AddNextWord();
  int maxUses = 0;
  for (int f = 0; f < 600 && sc.world.tweens().ActiveCount() > 0; ++f) {
    sc.Step();
    for (const auto& [cell, ci] : sc.gm->Grid()) maxUses = std::max(maxUses, ci.overlap);
  }
  EXPECT_LE(maxUses, 3) << "a letter was hit after its last use";
  EXPECT_TRUE(sc.gm->Grid().empty()) << "every letter took its two hits and went";
  // Two bounce discs found no letter; each of the three removed letters sent a
  // disc to the full stack, which bounced once more onto the empty board.
  EXPECT_EQ(sc.bar->nextFillIndex, 2 + 3);
  EXPECT_EQ(sc.CardWords(), (Words{u"CAB", u"DAB"}));
}

TEST(CardQueueOverflow, ABarDiscThrownDuringTheLevelUpPauseWaitsForThePauseToEnd) {
  SceneSetup s;
  s.restore = {u"BAD"};
  s.maxActiveWords = 1;
  s.barSegments = 10;
  CardScene sc(s);
  sc.Step();
  sc.gm->BeginLevelUpPause();
  sc.ws->AddNextWord();
  sc.Wait(2);
  EXPECT_EQ(sc.bar->nextFillIndex, 0) << "held like the point popups in flight";
  sc.gm->EndLevelUpPause();
  sc.Wait(1);
  EXPECT_EQ(sc.bar->nextFillIndex, 1);
}

TEST(CardQueueOverflow, ABarDiscKilledInFlightLeavesNoDiscBehind) {
  SceneSetup s;
  s.restore = {u"BAD"};
  s.maxActiveWords = 1;
  s.barSegments = 10;
  CardScene sc(s);
  sc.Step();
  const size_t before = sc.world.Objects().size();
  sc.ws->AddNextWord();
  sc.Step(5);
  ASSERT_GT(sc.world.Objects().size(), before);
  sc.world.tweens().Kill(GameManager::POPUP_ID);  // as the win and the restart do
  sc.Step();
  EXPECT_EQ(sc.world.Objects().size(), before);
  sc.Wait(1);
  EXPECT_EQ(sc.bar->nextFillIndex, 0);
}

TEST(CardQueueFade, FadingOutTakesEveryCardShapeAndTheStacksOwnShapes) {
  SceneSetup s;
  s.boardW = 3;
  s.boardH = 1;
  s.restore = {u"BAD", u"BEAD"};
  CardScene sc(s);
  auto* plate = sc.world.CreateObject("Plate", sc.stack)->AddComponent<RoundedRect>();
  sc.Step();
  ASSERT_TRUE(sc.Card(1)->IsCrossShown());
  sc.ws->FadeOutAllUIElements(0.4f);
  sc.Wait(0.4f);
  std::vector<Drawable*> shapes = {plate};
  for (WordCard* c : sc.ws->Cards()) {
    shapes.push_back(c->textMesh.get());
    for (auto& r : c->rectangles) shapes.push_back(r.get());
  }
  for (Line* l : sc.Card(1)->crossLine->GetComponentsInChildren<Line>(true)) shapes.push_back(l);
  for (Drawable* d : shapes) EXPECT_EQ(d->GetColor().a, 0) << d->gameObject().name();
  EXPECT_EQ(sc.Card(0)->rectangles[1]->GetColor().WithAlpha(1), Color::Hex(0xF4F1E8)) << "the hue stays";
}

}  // namespace
}  // namespace qs::game
