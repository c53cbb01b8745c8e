#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Grid.h"
#include "engine/core/SceneLoader.h"

namespace qs::test {
namespace {

class Scenes : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    world.RegisterSceneBuilder("A", [](World& w) {
      for (const char* n : {"a1", "a2"}) {
        auto* r = w.CreateObject(n)->AddComponent<Recorder>();
        r->label = n;
      }
    });
    world.RegisterSceneBuilder(
        "B", [](World& w) { w.CreateObject("b1")->AddComponent<Recorder>()->label = "b1"; });
  }
};

TEST_F(Scenes, LoadDestroysOldSceneThenCreatesNewInFileOrder) {
  ASSERT_TRUE(world.LoadSceneImmediate("A"));
  Step();
  Take();
  std::vector<std::string> events;
  world.OnSceneUnloaded([&](const std::string& n) { events.push_back("unloaded " + n); });
  world.OnSceneLoaded([&](const std::string& n) { events.push_back("loaded " + n); });
  ASSERT_TRUE(world.LoadScene("B"));
  EXPECT_EQ(world.ActiveSceneName(), "A") << "a requested load waits for the next frame";
  Step();
  Lines j = Take();
  Lines expectedStart{"a1.OnDisable", "a2.OnDisable", "a1.OnDestroy", "a2.OnDestroy",
                      "b1.Awake",     "b1.OnEnable",  "b1.Start"};
  ASSERT_GE(j.size(), expectedStart.size());
  EXPECT_EQ(Lines(j.begin(), j.begin() + long(expectedStart.size())), expectedStart);
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded A", "loaded B"}));
  EXPECT_EQ(world.ActiveSceneName(), "B");
  EXPECT_EQ(world.ActiveSceneBuildIndex(), 1);
  EXPECT_FALSE(world.Find("a1"));
}

TEST_F(Scenes, PersistentObjectsSurviveLoads) {
  world.LoadSceneImmediate("A");
  GameObject* keep = world.Find("a1");
  world.DontDestroyOnLoad(keep);
  Ref<GameObject> ref = keep->GetRef();
  world.LoadScene(1);
  Step();
  EXPECT_TRUE(ref);
  EXPECT_FALSE(world.Find("a2"));
  EXPECT_TRUE(world.Find("b1"));
}

TEST_F(Scenes, UnknownSceneOrIndexIsAnErrorAndNothingChanges) {
  world.LoadSceneImmediate("A");
  LogCapture log;
  EXPECT_FALSE(world.LoadScene("Nope"));
  EXPECT_FALSE(world.LoadScene(7));
  EXPECT_FALSE(world.LoadScene(-1));
  Step();
  EXPECT_EQ(world.ActiveSceneName(), "A");
  EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(Scenes, ObjectsCreatedAtRuntimeBelongToTheActiveScene) {
  world.LoadSceneImmediate("A");
  world.CreateObject("runtime");
  world.LoadScene("B");
  Step();
  EXPECT_FALSE(world.Find("runtime"));
}

// Calls into the world that must not run in the middle of a frame, made
// from a component's Update.
class CallsInsideAFrame : public Component {
 public:
  enum class Call { None, LoadSceneImmediate, Step } call = Call::None;
  bool callerSurvived = false;
  int64_t framesSeenByTheNestedStep = -1;
  void Update() override {
    const Call c = call;
    call = Call::None;
    if (c == Call::LoadSceneImmediate) {
      std::weak_ptr<const void> me = Life();  // on the stack: nothing of this is read after the call
      World& w = world();
      const bool accepted = w.LoadSceneImmediate("B");
      if (me.expired()) return;
      callerSurvived = accepted;
    } else if (c == Call::Step) {
      const int64_t before = world().time().FrameCount();
      world().Step(1.0f / 60.0f);
      framesSeenByTheNestedStep = world().time().FrameCount() - before;
    }
  }
};

TEST_F(Scenes, LoadSceneImmediateFromUpdateIsDeferredToTheNextFrame) {
  world.LoadSceneImmediate("A");
  auto* caller = world.Find("a1")->AddComponent<CallsInsideAFrame>();
  Step();
  LogCapture log;
  caller->call = CallsInsideAFrame::Call::LoadSceneImmediate;
  Step();
  ASSERT_TRUE(world.Find("a1")) << "the caller is not freed under its own Update";
  EXPECT_TRUE(caller->callerSurvived);
  EXPECT_EQ(world.ActiveSceneName(), "A");
  EXPECT_TRUE(log.AnyContaining("LoadSceneImmediate"));
  Step();
  EXPECT_EQ(world.ActiveSceneName(), "B");
  EXPECT_FALSE(world.Find("a1"));
}

TEST_F(Scenes, StepFromInsideAFrameIsRefused) {
  world.LoadSceneImmediate("A");
  auto* caller = world.Find("a1")->AddComponent<CallsInsideAFrame>();
  Step();
  LogCapture log;
  caller->call = CallsInsideAFrame::Call::Step;
  const int64_t before = world.time().FrameCount();
  Step();
  EXPECT_EQ(caller->framesSeenByTheNestedStep, 0);
  EXPECT_EQ(world.time().FrameCount(), before + 1);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// --- scene files ---

class SceneFiles : public EngineTest {
 protected:
  bool Load(const std::string& text) { return SceneLoader::LoadSceneText(world, text, "test.json"); }
};

TEST_F(SceneFiles, ObjectsComponentsFieldsAndHierarchy) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [1, 2, -10],
     "components": [{"type": "Camera", "orthographicSize": 7.5, "backgroundColor": "#FF000080"}]},
    {"name": "Parent", "layer": 5, "scale": 2, "active": false,
     "children": [{"name": "Kid", "components": [{"type": "Recorder", "label": "kid", "order": 3}]}]}
  ]})"));
  GameObject* cam = world.Find("Cam");
  ASSERT_TRUE(cam);
  auto* c = cam->GetComponent<Camera>();
  ASSERT_TRUE(c);
  EXPECT_FLOAT_EQ(c->orthographicSize, 7.5f);
  EXPECT_NEAR(c->backgroundColor.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(world.MainCamera(), c);
  EXPECT_FALSE(world.Find("Kid")) << "inactive objects are not found by name";
  auto kids = world.FindObjectsOfType<Recorder>(true);
  ASSERT_EQ(kids.size(), 1u);
  EXPECT_EQ(kids[0]->label, "kid");
  EXPECT_EQ(kids[0]->order, 3);
  EXPECT_EQ(kids[0]->gameObject().parent()->layer(), 5);
  EXPECT_EQ(kids[0]->gameObject().LossyScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(Take(), Lines{}) << "an inactive parent keeps its children asleep";
}

struct BadCase {
  const char* name;
  const char* text;
  const char* expectedFragment;  // in the error line
  const char* survivor;          // an object that must still load ("" for none)
};

class SceneFileErrors : public SceneFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneFileErrors, ReportFileAndPathAndGoOn) {
  const BadCase& bc = GetParam();
  LogCapture log;
  EXPECT_FALSE(Load(bc.text));
  EXPECT_TRUE(log.AnyContaining("test.json")) << bc.name;
  EXPECT_TRUE(log.AnyContaining(bc.expectedFragment))
      << bc.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
  if (*bc.survivor) {
    EXPECT_TRUE(world.Find(bc.survivor)) << bc.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadCase{"not json", "{\"objects\": [", "not valid JSON", ""},
        BadCase{"no objects", "{\"things\": []}", "\"objects\" array", ""},
        BadCase{"unknown component", R"({"objects": [{"name": "ok", "components": [{"type": "Nope"}]}]})",
                "/objects/0/components/0/type: unknown component \"Nope\"", "ok"},
        BadCase{
            "wrong field type",
            R"({"objects": [{"name": "ok", "components": [{"type": "Camera", "orthographicSize": "big"}]}]})",
            "/objects/0/components/0/orthographicSize: expected number, found text", "ok"},
        BadCase{"fraction for an integer",
                R"({"objects": [{"name": "ok", "components": [{"type": "Recorder", "order": 1.5}]}]})",
                "/objects/0/components/0/order: expected integer", "ok"},
        BadCase{"entry not an object", R"({"objects": [5, {"name": "ok"}]})", "/objects/0", "ok"},
        BadCase{"bad position", R"({"objects": [{"name": "ok", "position": "here"}]})", "/objects/0/position",
                "ok"},
        BadCase{"missing template", R"({"objects": [{"template": "NoSuchThing"}, {"name": "ok"}]})",
                "/objects/0/template", "ok"},
        BadCase{"template path escape", R"({"objects": [{"template": "../scenes/x"}, {"name": "ok"}]})",
                "/objects/0/template", "ok"},
        BadCase{"board char not in legend",
                R"({"objects": [{"name": "ok", "board": {"legend": {}, "rows": ["x"]}}]})",
                "character 'x' is not in the legend", "ok"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A component that references another object and component.
class Linker : public Component {
 public:
  Ref<GameObject> target;
  Ref<Camera> cam;
  void ReadFields(FieldReader& f) {
    f.ObjectRef("target", target);
    f.ComponentRef("cam", cam);
  }
};

TEST_F(SceneFiles, ReferencesResolveAfterTheWholeFileAndDanglingOnesAreErrors) {
  ComponentRegistry::Get().Register<Linker>("Linker");
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "L", "components": [{"type": "Linker", "target": "Root/Mid/Leaf", "cam": "Cam"}]},
    {"name": "Root", "children": [{"name": "Mid", "children": [{"name": "Leaf"}]}]},
    {"name": "Cam", "components": [{"type": "Camera"}]}
  ]})"));
  auto* l = world.Find("L")->GetComponent<Linker>();
  ASSERT_TRUE(l->target);
  EXPECT_EQ(l->target->name(), "Leaf");
  EXPECT_TRUE(l->cam);

  LogCapture log;
  EXPECT_FALSE(Load(
      R"({"objects": [{"name": "L2", "components": [{"type": "Linker", "target": "Ghost", "cam": "Root"}]}]})"));
  auto* l2 = world.Find("L2")->GetComponent<Linker>();
  EXPECT_FALSE(l2->target);
  EXPECT_FALSE(l2->cam);
  EXPECT_TRUE(log.AnyContaining("/objects/0/components/0/target: reference \"Ghost\" names no object"));
  EXPECT_TRUE(log.AnyContaining("/objects/0/components/0/cam"));
}

// A component that reads more fields than most (twenty, "f0" to "f19").
class ManyFields : public Component {
 public:
  int values[20] = {};
  void ReadFields(FieldReader& f) {
    static const char* const names[20] = {"f0",  "f1",  "f2",  "f3",  "f4",  "f5",  "f6",
                                          "f7",  "f8",  "f9",  "f10", "f11", "f12", "f13",
                                          "f14", "f15", "f16", "f17", "f18", "f19"};
    for (int i = 0; i < 20; ++i) f(names[i], values[i]);
  }
};

TEST_F(SceneFiles, OnlyFieldsNobodyReadAreReportedUnknown) {
  ComponentRegistry::Get().Register<ManyFields>("ManyFields");
  struct Case {
    const char* name;
    const char* fields;  // of the component entry, after its type
    std::vector<std::string> unknown;
  };
  const Case cases[] = {
      {"all read", R"("f0": 1, "f7": 2)", {}},
      {"one stray among few", R"("f3": 1, "colour": 2)", {"colour"}},
      {"strays among more read than usual",
       R"("f0": 0, "f1": 1, "f2": 2, "f3": 3, "f4": 4, "f5": 5, "f6": 6, "f7": 7, "f8": 8, "f9": 9, "f10": 10,
          "f11": 11, "f12": 12, "f13": 13, "f14": 14, "f15": 15, "f16": 16, "f17": 17, "f18": 18, "f19": 19,
          "f20": 20, "zz": 0)",
       {"f20", "zz"}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const std::string text =
        std::string(R"({"objects": [{"name": "M", "components": [{"type": "ManyFields", )") + c.fields +
        "}]}]}";
    ASSERT_TRUE(Load(text)) << c.name;
    int reported = 0;
    for (const auto& line : log.Lines()) reported += line.text.find("unknown field") != std::string::npos;
    EXPECT_EQ(reported, int(c.unknown.size())) << c.name;
    for (const std::string& field : c.unknown)
      EXPECT_TRUE(log.AnyContaining("/objects/0/components/0/" + field + ": unknown field")) << c.name;
  }
  const auto* m = world.FindObjectsOfType<ManyFields>().back();  // the last file's
  EXPECT_EQ(m->values[19], 19) << "fields past the first sixteen are read too";
}

TEST_F(SceneFiles, AFileLoadedAgainIsReadAgainAndAChangeShows) {
  const auto path =
      std::filesystem::temp_directory_path() / ("qs_scene_again_" + std::to_string(::getpid()) + ".json");
  auto write = [&](const char* name) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << R"({"objects": [{"name": ")" << name << R"(", "position": [1, 2, 3]}]})";
  };
  // The same text twice, then a change of the same length at once: only
  // the text tells the files apart.
  for (const char* name : {"First", "First", "Other"}) {
    write(name);
    ASSERT_TRUE(SceneLoader::LoadSceneFile(world, path.string())) << name;
    ASSERT_TRUE(world.Find(name)) << name;
    EXPECT_EQ(world.Find(name)->Position().y, 2.0f);
  }
  std::filesystem::remove(path);
}

TEST_F(SceneFiles, BoardRowsExpandIntoObjectsAtCellCentres) {
  world.assetsDir = QS_FIXTURES_DIR;
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Board", "position": [10, 20, 0], "components": [{"type": "Grid", "cellSize": [2, 2]}],
     "board": {"origin": [-1, 0], "legend": {"#": "Cell"}, "rows": ["#.", ".#"]}}
  ]})"));
  GameObject* board = world.Find("Board");
  ASSERT_EQ(board->ChildCount(), 2);
  // First row is the top one: (-1, 1) and (0, 0).
  GameObject* top = world.Find("Cell_-1_1");
  GameObject* bottom = world.Find("Cell_0_0");
  ASSERT_TRUE(top && bottom);
  EXPECT_EQ(top->Position(), (Vec3{10 - 2 + 1, 20 + 2 + 1, 0.5f}));
  EXPECT_EQ(bottom->Position(), (Vec3{10 + 1, 20 + 1, 0.5f}));
  const Grid* g = board->GetComponent<Grid>();
  EXPECT_EQ(g->WorldToCell(top->Position()), (Cell{-1, 1}));
}

TEST_F(SceneFiles, TemplatesInstantiateWithAwakeBeforeReturn) {
  TemplateRef t = SceneLoader::TemplateFromText(
      "T", R"({"name": "Card", "components": [{"type": "Recorder", "label": "card"}],
               "children": [{"name": "Text"}]})");
  ASSERT_TRUE(t);
  GameObject* a = SceneLoader::Instantiate(world, t);
  GameObject* b = SceneLoader::Instantiate(world, t, a);
  EXPECT_EQ(Take(), (Lines{"card.Awake", "card.OnEnable", "card.Awake", "card.OnEnable"}));
  EXPECT_EQ(b->parent(), a);
  EXPECT_TRUE(a->FindChild("Card/Text"));
  EXPECT_EQ(SceneLoader::Instantiate(world, nullptr), nullptr);
}

TEST_F(SceneFiles, ApplyFieldsOverridesALiveComponent) {
  auto* r = world.CreateObject("x")->AddComponent<Recorder>();
  EXPECT_TRUE(SceneLoader::ApplyFields(*r, nlohmann::json{{"order", 9}}, "--set"));
  EXPECT_EQ(r->order, 9);
  LogCapture log;
  EXPECT_FALSE(SceneLoader::ApplyFields(*r, nlohmann::json{{"order", "nine"}}, "--set"));
  EXPECT_EQ(r->order, 9);
}

}  // namespace
}  // namespace qs::test
