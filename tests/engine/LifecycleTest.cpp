#include <functional>

#include "EngineFixture.h"

namespace qs::test {
namespace {

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, FrameOrderFromCreationToDestruction) {
  Recorder* a = Make("a");
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
  world.Destroy(&a->gameObject());
  // Destruction is deferred: still there, but it gets no further updates.
  EXPECT_TRUE(world.Find("a"));
  EXPECT_EQ(Take(), Lines{});
  Step();
  EXPECT_EQ(Take(), (Lines{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(world.Find("a"));
}

TEST_F(Lifecycle, StaleRefsTestFalseAfterFree) {
  Recorder* a = Make("a");
  Ref<GameObject> obj = a->gameObject().GetRef();
  Ref<Recorder> comp = a->RefTo<Recorder>();
  world.Destroy(&a->gameObject());
  EXPECT_TRUE(obj) << "alive until the end of the frame";
  Step();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_EQ(obj.get(), nullptr);
  // A new object may reuse the memory; the old refs stay empty.
  Make("b");
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
}

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder) {
  Recorder* late = Make("late");
  late->order = 10;
  Make("first");
  Recorder* early = Make("early");
  early->order = -5;
  Make("second");
  Take();
  Step();
  Lines updates;
  for (auto& l : Take())
    if (l.ends_with(".Update")) updates.push_back(l);
  EXPECT_EQ(updates, (Lines{"early.Update", "first.Update", "second.Update", "late.Update"}));

  // Ones made later join the order by the same rule, among those already there.
  Recorder* middle = Make("middle");
  middle->order = 5;
  Recorder* earliest = Make("earliest");
  earliest->order = -5;
  Make("third");
  Step();  // their Start
  Take();
  Step();
  updates.clear();
  for (auto& l : Take())
    if (l.ends_with(".Update")) updates.push_back(l);
  EXPECT_EQ(updates, (Lines{"early.Update", "earliest.Update", "first.Update", "second.Update",
                            "third.Update", "middle.Update", "late.Update"}));
}

TEST_F(Lifecycle, DeactivationCallsOnDisableOnSubtreeAndReactivationOnEnable) {
  Recorder* p = Make("p");
  Recorder* c = Make("c", &p->gameObject());
  Step();
  Take();
  p->gameObject().SetActive(false);
  EXPECT_FALSE(c->gameObject().activeInHierarchy());
  EXPECT_TRUE(c->gameObject().activeSelf());
  EXPECT_EQ(Take(), (Lines{"p.OnDisable", "c.OnDisable"}));
  Step();
  EXPECT_EQ(Take(), Lines{}) << "inactive objects get no updates";
  p->gameObject().SetActive(true);
  EXPECT_EQ(Take(), (Lines{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
  world.BeginCreationBatch();
  GameObject* o = world.CreateObject("o");
  o->SetActive(false);
  o->AddComponent<Recorder>()->label = "o";
  world.EndCreationBatch();
  Step();
  EXPECT_EQ(Take(), Lines{});
  o->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"o.Awake", "o.OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Lines{"o.Start", "o.Update", "o.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
  world.BeginCreationBatch();
  GameObject* o = world.CreateObject("o");
  auto* r = o->AddComponent<Recorder>();
  r->label = "o";
  r->SetEnabled(false);
  world.EndCreationBatch();
  EXPECT_EQ(Take(), (Lines{"o.Awake"}));
  Step();
  EXPECT_EQ(Take(), Lines{});
  r->SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (Lines{"o.OnEnable", "o.Start", "o.Update", "o.LateUpdate"}));
  r->SetEnabled(false);
  EXPECT_EQ(Take(), (Lines{"o.OnDisable"}));
}

TEST_F(Lifecycle, ObjectDestroyedBeforeItsFirstFrameNeverStarts) {
  Recorder* a = Make("a");
  world.Destroy(&a->gameObject());
  Step();
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

// Spawns a child in Update and destroys objects from callbacks.
class Spawner : public Component {
 public:
  int updates = 0;
  Ref<GameObject> spawned;
  void Update() override {
    if (++updates == 1) {
      world().BeginCreationBatch();
      GameObject* o = world().CreateObject("spawned");
      o->AddComponent<Recorder>()->label = "spawned";
      world().EndCreationBatch();
      spawned = o->GetRef();
    }
  }
};

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  world.CreateObject("s")->AddComponent<Spawner>();
  Step();
  EXPECT_EQ(Take(), (Lines{"spawned.Awake", "spawned.OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Lines{"spawned.Start", "spawned.Update", "spawned.LateUpdate"}));
}

class DestroyOther : public Component {
 public:
  Ref<GameObject> victim;
  void OnDestroy() override {
    if (victim) world().Destroy(victim.get());
  }
};

TEST_F(Lifecycle, DestroyFromOnDestroyIsHandledInTheSameFlush) {
  Recorder* v = Make("victim");
  GameObject* o = world.CreateObject("killer");
  o->AddComponent<DestroyOther>()->victim = v->gameObject().GetRef();
  Take();
  world.Destroy(o);
  Step();
  EXPECT_FALSE(world.Find("victim"));
  EXPECT_EQ(Take(), (Lines{"victim.Start", "victim.Update", "victim.LateUpdate", "victim.OnDisable",
                           "victim.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
  Recorder* a = Make("a");
  Ref<GameObject> obj = a->gameObject().GetRef();
  Ref<Recorder> comp = a->RefTo<Recorder>();
  world.Destroy(a);
  Step();
  EXPECT_TRUE(obj);
  EXPECT_FALSE(comp);
  EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, ApplicationEventsReachActiveComponents) {
  Make("a");
  Recorder* b = Make("b");
  b->gameObject().SetActive(false);
  Take();
  world.SendApplicationPause(true);
  world.SendApplicationPause(false);
  world.SendApplicationQuit();
  EXPECT_EQ(Take(), (Lines{"a.Pause", "a.Resume", "a.Quit"}));
}

TEST_F(Lifecycle, InstanceIdsAreUniqueAmongLiveObjects) {
  std::set<int> ids;
  for (int i = 0; i < 50; ++i) ids.insert(world.CreateObject()->InstanceId());
  EXPECT_EQ(ids.size(), 50u);
}

TEST_F(Lifecycle, CloneCopiesFieldsButStartsFreshLifecycle) {
  Recorder* a = Make("a");
  a->order = 7;
  Make("child", &a->gameObject());
  a->gameObject().SetLocalPosition({1, 2, 3});
  Step();
  Take();
  GameObject* copy = world.Instantiate(a->gameObject());
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "child.Awake", "child.OnEnable"}));
  EXPECT_EQ(copy->GetComponent<Recorder>()->order, 7);
  EXPECT_EQ(copy->LocalPosition(), (Vec3{1, 2, 3}));
  ASSERT_EQ(copy->ChildCount(), 1);
  EXPECT_NE(copy->InstanceId(), a->gameObject().InstanceId());
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

TEST_F(Lifecycle, TypeLookupsFollowComponentsThatComeAndGoAndStayPerWorld) {
  Recorder* a = Make("a");
  EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
  Recorder* b = Make("b");
  EXPECT_EQ(world.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{a, b})) << "creation order";
  b->SetEnabled(false);
  EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 2u);
  world.Destroy(a);
  Step();
  EXPECT_EQ(world.FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{b}));
  {
    World other;
    EXPECT_TRUE(other.FindObjectsOfType<Recorder>(true).empty()) << "another world has its own components";
  }
  EXPECT_EQ(world.FindObjectOfType<Recorder>(true), b);
}

// The per-type lists are kept up to date as components come and go, so the
// order must stay what a walk over objects and their components gives.
TEST_F(Lifecycle, TypeListsKeepObjectOrderForComponentsAddedLaterAndDropDestroyedOnes) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  ASSERT_EQ(world.ComponentsOfType<Recorder>().size(), 2u);  // the list exists from here on
  Recorder* a2 = a->gameObject().AddComponent<Recorder>();
  Recorder* c = Make("c");
  EXPECT_EQ(world.ComponentsOfType<Recorder>(), (std::vector<Recorder*>{a, a2, b, c}))
      << "a component added to an older object goes with that object's";
  world.Destroy(a2);
  world.Destroy(&b->gameObject());
  Step();
  EXPECT_EQ(world.ComponentsOfType<Recorder>(), (std::vector<Recorder*>{a, c}));
  GameObject* copy = world.Instantiate(a->gameObject());
  EXPECT_EQ(world.ComponentsOfType<Recorder>(),
            (std::vector<Recorder*>{a, c, copy->GetComponent<Recorder>()}));
}

// World matrices are kept until something up the chain changes; every way
// of changing one must reach the children.
TEST_F(Lifecycle, WorldTransformsFollowEveryChangeUpTheChain) {
  GameObject* root = world.CreateObject("root");
  GameObject* mid = world.CreateObject("mid", root);
  GameObject* leaf = world.CreateObject("leaf", mid);
  GameObject* other = world.CreateObject("other");
  leaf->SetLocalPosition({1, 0, 0});
  struct Case {
    const char* what;
    std::function<void()> change;
    Vec3 leafWorld;
  };
  const std::vector<Case> cases = {
      {"root moves",
       [&] {
         root->SetLocalPosition({10, 0, 0});
       },
       {11, 0, 0}},
      {"mid scales",
       [&] {
         mid->SetLocalScale({2, 2, 1});
       },
       {12, 0, 0}},
      {"root turns",
       [&] {
         root->SetLocalEulerAngles({0, 0, 90});
       },
       {10, 2, 0}},
      {"mid placed in world",
       [&] {
         mid->SetPosition({0, 0, 0});
       },
       {0, 2, 0}},
      {"root turned back",
       [&] {
         root->SetEulerAngles({0, 0, 0});
       },
       {12, 10, 0}},
      {"other moves",
       [&] {
         other->SetLocalPosition({100, 0, 0});
       },
       {12, 10, 0}},
      {"mid moves under other, world kept", [&] { mid->SetParent(other, true); }, {12, 10, 0}},
      {"other moves again",
       [&] {
         other->SetLocalPosition({200, 0, 0});
       },
       {112, 10, 0}},
      {"mid to the root, local kept", [&] { mid->SetParent(nullptr, false); }, {-88, 10, 0}},
  };
  for (const Case& c : cases) {
    (void)leaf->Position();  // the matrices are cached before each change
    c.change();
    const Vec3 p = leaf->TransformPoint({0, 0, 0});
    EXPECT_NEAR(p.x, c.leafWorld.x, 1e-4f) << c.what;
    EXPECT_NEAR(p.y, c.leafWorld.y, 1e-4f) << c.what;
    EXPECT_NEAR(p.z, c.leafWorld.z, 1e-4f) << c.what;
  }
}

}  // namespace
}  // namespace qs::test
