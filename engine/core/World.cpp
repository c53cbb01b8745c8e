#include "engine/core/World.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/PointerDispatcher.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Settings.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace qs {
namespace {
World* gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }

namespace {
uint64_t NextWorldSerial() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace

World::World()
    : tweens_(std::make_unique<TweenManager>()),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      pointer_(std::make_unique<PointerDispatcher>()),
      serial_(NextWorldSerial()) {
  gCurrent = this;
}

World::~World() {
  // Tear everything down with the usual callbacks, persistent objects too.
  for (auto& o : objects_)
    if (!o->parent() && !o->destroyRequested_) Destroy(o.get());
  for (auto& o : objects_) o->scene_ = -1;
  FlushDestroyed();
  routines_->Clear();
  if (gCurrent == this) gCurrent = nullptr;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto o = std::shared_ptr<GameObject>(new GameObject(this));
  o->name_ = std::move(name);
  o->instanceId_ = NextInstanceId();
  o->serial_ = NextSerial();
  ++lifecycleEvents_;
  o->scene_ = activeSceneHandle_;
  GameObject* raw = o.get();
  objects_.push_back(std::move(o));
  if (parent) {
    ReparentObject(raw, parent);
    raw->activeInHierarchy_ = raw->activeSelf_ && parent->activeInHierarchy_;
  }
  return raw;
}

void World::ReparentObject(GameObject* child, GameObject* newParent) {
  // An object taken out of a hierarchy stays in the scene its tree was in.
  const int scene = child->SceneHandle();
  if (child->parent_) {
    auto& s = child->parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), child), s.end());
  }
  child->parent_ = newParent;
  child->MarkTransformDirty();
  if (newParent)
    newParent->children_.push_back(child);
  else
    child->scene_ = scene;
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj->Root();
  if (root != obj) Log::Warning("DontDestroyOnLoad only works for root objects; moving its root instead.");
  root->scene_ = 0;
}

size_t World::NextTypeListSlot() {
  static size_t next = 0;
  return next++;
}

uint32_t World::ClassNumber(const Component& c) {
  return classNumbers_.try_emplace(&typeid(c), uint32_t(classNumbers_.size())).first->second;
}

void World::RegisterComponent(Component* c) {
  c->serial_ = NextSerial();
  ++lifecycleEvents_;
  if (!typeLists_.empty()) {
    const uint32_t cls = ClassNumber(*c);
    for (auto& list : typeLists_)
      if (list) list->Added(c, cls);
  }
  components_.push_back(c);
  unstarted_.push_back(c);
  if (c->updates_ || c->lateUpdates_) updateAdds_.push_back(c);
  if (InCreationBatch()) pendingActivation_.push_back(c);
}

void World::ActivateComponent(Component* c) {
  GameObject* o = c->owner_;
  if (!o || c->destroyed_ || !o->activeInHierarchy_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->enabled_ && !c->enabledCalled_ && o->activeInHierarchy_ && !c->destroyed_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void World::ComponentEnableChanged(Component* c) {
  if (c->enabled_) {
    if (!InCreationBatch()) ActivateComponent(c);
  } else if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
}

void World::ObjectActivationChanged(GameObject* o, bool nowActive) {
  // Components may be added or removed by the callbacks: walk a copy. The
  // callbacks may switch other objects too, so each depth of that nesting
  // has a copy list of its own, kept for its memory (a deque, so the lists
  // of the calls further out stay where they are as it grows).
  if (activationDepth_ == activationCopies_.size()) activationCopies_.emplace_back();
  std::vector<std::shared_ptr<Component>>& comps = activationCopies_[activationDepth_++];
  comps.assign(o->components_.begin(), o->components_.end());
  for (auto& c : comps) {
    if (c->owner_ != o) continue;
    if (nowActive) {
      if (!InCreationBatch()) ActivateComponent(c.get());
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  comps.clear();  // holds no component alive past the call
  --activationDepth_;
}

void World::BeginCreationBatch() { ++batchDepth_; }

void World::EndCreationBatch() {
  if (--batchDepth_ > 0) return;
  // Awake then OnEnable, object by object in creation order.
  // Freeing a component also takes it out of this list (FlushDestroyed), so
  // every entry is live.
  std::vector<Component*> pending;
  pending.swap(pendingActivation_);
  for (Component* c : pending) ActivateComponent(c);
  // Freed components are only taken out at the end of the frame, so every
  // entry is still there; one destroyed meanwhile needs nothing.
  for (Component* c : pending)
    if (!c->destroyRequested_) c->ReserveAhead();
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
  BeginCreationBatch();
  std::function<GameObject*(const GameObject&, GameObject*)> clone = [&](const GameObject& src,
                                                                         GameObject* dstParent) {
    GameObject* o = CreateObject(src.name_, dstParent);
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->localPosition_ = src.localPosition_;
    o->localEuler_ = src.localEuler_;
    o->localScale_ = src.localScale_;
    o->MarkTransformDirty();
    o->activeSelf_ = src.activeSelf_;
    o->activeInHierarchy_ = src.activeSelf_ && (!dstParent || dstParent->activeInHierarchy_);
    for (auto& c : src.components_) {
      if (c->destroyRequested_) continue;
      auto copy = ComponentRegistry::Get().Clone(*c);
      if (copy)
        o->AttachComponent(std::move(copy));
      else
        Log::Warning(std::string("Instantiate: component '") + c->TypeName() + "' on '" + src.name_ +
                     "' cannot be copied and was left out.");
    }
    for (auto* ch : src.children_)
      if (!ch->destroyRequested_) clone(*ch, o);
    return o;
  };
  GameObject* root = clone(original, parent);
  EndCreationBatch();
  return root;
}

void World::Destroy(GameObject* obj) {
  if (!obj || obj->destroyRequested_ || obj->freed_) return;
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->destroyRequested_ = true;
    for (auto& c : o->components_) c->destroyRequested_ = true;
    for (auto* ch : o->children_) mark(ch);
  };
  mark(obj);
  destroyQueue_.push_back(obj);
}

void World::Destroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  componentDestroyQueue_.push_back(c);
}

void World::DestroyTree(GameObject* o, std::vector<GameObject*>& order) {
  order.push_back(o);
  for (auto* ch : o->children_) DestroyTree(ch, order);
}

void World::FlushDestroyed() {
  if (inDestroyFlush_) return;
  inDestroyFlush_ = true;
  // Freed things carry a flag, so taking them out of the world's lists is
  // one pass over each list, not a look-up per entry.
  std::vector<Component*> freedComps;
  std::vector<GameObject*> aloneOwners;  // objects that live on without a freed component
  size_t freedObjs = 0;
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<GameObject*> roots;
    roots.swap(destroyQueue_);
    // Everything destroyed together is first disabled, then destroyed, so an
    // OnDestroy never sees a sibling that is still enabled.
    std::vector<GameObject*> all;
    for (GameObject* root : roots)
      if (!root->freed_) DestroyTree(root, all);
    for (GameObject* o : all)
      for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          c->OnDisable();
        }
    for (GameObject* o : all)
      for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
        if (c->awoken_ && !c->destroyed_) {
          c->destroyed_ = true;
          c->OnDestroy();
        }
    for (GameObject* root : roots) {
      if (root->freed_) continue;
      // Children added by the callbacks are part of the tree too.
      std::vector<GameObject*> tree;
      DestroyTree(root, tree);
      for (GameObject* o : tree) {
        o->freed_ = true;
        o->destroyRequested_ = true;
        ++freedObjs;
        for (auto& c : o->components_) {
          c->destroyed_ = true;
          if (!c->freed_) {
            c->freed_ = true;
            freedComps.push_back(c.get());
          }
        }
      }
      if (root->parent_) {
        auto& s = root->parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), root), s.end());
        root->parent_ = nullptr;
        root->MarkTransformDirty();
      }
    }
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) {
      if (c->freed_) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
      c->destroyed_ = true;
      c->freed_ = true;
      freedComps.push_back(c);
      aloneOwners.push_back(c->owner_);
    }
    // The routines of what goes end now, while their owners' memory is
    // still there: a routine's locals may use their owner as they go. What
    // those locals destroy goes in the next round of this loop.
    if (!freedComps.empty()) routines_->FinishOwnersGone();
  }
  if (!freedComps.empty()) {
    lifecycleEvents_ += freedComps.size();
    for (auto& list : typeLists_)
      if (list) list->Removed();
    auto gone = [](const Component* c) { return c->freed_; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
    updateOrder_.erase(std::remove_if(updateOrder_.begin(), updateOrder_.end(), gone), updateOrder_.end());
    updateAdds_.erase(std::remove_if(updateAdds_.begin(), updateAdds_.end(), gone), updateAdds_.end());
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), gone), unstarted_.end());
    pendingActivation_.erase(std::remove_if(pendingActivation_.begin(), pendingActivation_.end(), gone),
                             pendingActivation_.end());
    // Free components that were destroyed alone (their object lives on).
    std::sort(aloneOwners.begin(), aloneOwners.end());
    aloneOwners.erase(std::unique(aloneOwners.begin(), aloneOwners.end()), aloneOwners.end());
    for (GameObject* o : aloneOwners)
      if (!o->freed_) std::erase_if(o->components_, [](const auto& c) { return c->freed_; });
  }
  if (freedObjs > 0) {
    lifecycleEvents_ += freedObjs;
    // Erasing the last owning pointers frees the objects; their Refs expire.
    std::vector<std::shared_ptr<GameObject>> dying;
    auto it = std::stable_partition(objects_.begin(), objects_.end(), [](auto& o) { return !o->freed_; });
    dying.assign(std::make_move_iterator(it), std::make_move_iterator(objects_.end()));
    objects_.erase(it, objects_.end());
    for (auto& o : dying) o->children_.clear();
    dying.clear();
  }
  inDestroyFlush_ = false;
}

GameObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->freed_ && o->name_ == name) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

Camera* World::MainCamera() const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag_ == "MainCamera")
      if (auto* c = o->GetComponent<Camera>(); c && c->enabled()) return c;
  return nullptr;
}

std::vector<Camera*> World::AllCameras() const {
  std::vector<Camera*> cams;
  AllCameras(cams);
  return cams;
}

void World::AllCameras(std::vector<Camera*>& out) const {
  out.clear();
  for (Camera* c : ComponentsOfType<Camera>())
    if (c->gameObject().activeInHierarchy() && c->enabled()) out.push_back(c);
  // By depth, keeping creation order among equals; an insertion sort, as
  // there are only a few and a stable sort would allocate a buffer.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

// --- scenes ---

namespace {
// A build-list entry is a plain scene name: letters, digits, '_' and '-'. It
// becomes "scenes/<name>.json", so anything else could name a file outside
// the scenes folder.
bool IsPlainSceneName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}
constexpr std::size_t kMaxBuildListBytes = std::size_t(1) << 20;
constexpr std::size_t kMaxBuildListScenes = 1000;
}  // namespace

bool World::LoadBuildList(const std::string& assetsDirectory) {
  const std::string path = assetsDirectory + "/scenes/build.json";
  const ReadResult read = Files::ReadAllText(path, kMaxBuildListBytes);
  if (!read.Ok()) {
    Log::Error("Scene build list could not be read: " + read.status.message);
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(read.text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    Log::Error("Scene build list is malformed: " + path + " (expected {\"scenes\": [names]})");
    return false;
  }
  std::vector<SceneInfo> list;
  for (auto& s : j["scenes"]) {
    if (!s.is_string() || !IsPlainSceneName(s.get<std::string>())) {
      Log::Error("Scene build list entry is not a plain scene name (letters, digits, _ and -): " + path +
                 ": " + s.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 80));
      continue;
    }
    if (list.size() >= kMaxBuildListScenes) {
      Log::Error("Scene build list has more than " + std::to_string(kMaxBuildListScenes) +
                 " scenes; the rest are left out: " + path);
      break;
    }
    list.push_back({s.get<std::string>(), "scenes/" + s.get<std::string>() + ".json"});
  }
  buildList_ = std::move(list);
  return true;
}

void World::RegisterSceneBuilder(const std::string& name, std::function<void(World&)> build) {
  sceneBuilders_[name] = std::move(build);
  bool listed = std::any_of(buildList_.begin(), buildList_.end(), [&](auto& s) { return s.name == name; });
  if (!listed) buildList_.push_back({name, ""});
}

bool World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
    Log::Error("Cannot load scene with build index " + std::to_string(buildIndex) + ": the build list has " +
               std::to_string(buildList_.size()) + " scenes.");
    return false;
  }
  pendingScene_ = buildList_[size_t(buildIndex)].name;
  return true;
}

bool World::LoadScene(const std::string& name) {
  bool known = sceneBuilders_.count(name) ||
               std::any_of(buildList_.begin(), buildList_.end(), [&](auto& s) { return s.name == name; });
  if (!known) {
    Log::Error("Cannot load scene '" + name + "': it is not in the build list.");
    return false;
  }
  pendingScene_ = name;
  return true;
}

bool World::LoadSceneImmediate(const std::string& name) {
  if (!LoadScene(name)) return false;
  if (inFrame_) {
    Log::Warning("LoadSceneImmediate('" + name +
                 "') inside a frame would free its caller: the scene loads at the start of the next frame");
    return true;  // requested by LoadScene above
  }
  pendingScene_.reset();
  UnloadCurrentScene();
  return CreateScene(name);
}

int World::OnSceneLoaded(SceneCallback cb) {
  loadedCallbacks_.push_back({nextCallbackToken_, std::move(cb)});
  return nextCallbackToken_++;
}
int World::OnSceneUnloaded(SceneCallback cb) {
  unloadedCallbacks_.push_back({nextCallbackToken_, std::move(cb)});
  return nextCallbackToken_++;
}
void World::RemoveSceneCallback(int token) {
  auto drop = [&](auto& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.first == token; }), v.end());
  };
  drop(loadedCallbacks_);
  drop(unloadedCallbacks_);
}

void World::UnloadCurrentScene() {
  if (activeSceneName_.empty() && objects_.empty()) return;
  for (auto& o : objects_)
    if (!o->parent_ && o->scene_ == activeSceneHandle_) Destroy(o.get());
  FlushDestroyed();
  const std::string old = activeSceneName_;
  if (!old.empty()) {
    auto cbs = unloadedCallbacks_;
    for (auto& [token, cb] : cbs) cb(old);
  }
}

bool World::CreateScene(const std::string& name) {
  activeSceneHandle_ = nextSceneHandle_++;
  activeSceneName_ = name;
  activeSceneIndex_ = -1;
  std::string path;
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) {
      activeSceneIndex_ = int(i);
      path = buildList_[i].path;
      break;
    }
  bool ok = true;
  lastSceneProblem_.clear();
  BeginCreationBatch();
  if (auto it = sceneBuilders_.find(name); it != sceneBuilders_.end()) {
    it->second(*this);
  } else {
    ok = SceneLoader::LoadSceneFile(*this, assetsDir + "/" + path, lastSceneProblem_);
    if (!lastSceneProblem_.empty()) Log::Error("Cannot load scene '" + name + "': " + lastSceneProblem_);
  }
  if (beforeSceneAwake) beforeSceneAwake(*this);
  EndCreationBatch();
  auto cbs = loadedCallbacks_;
  for (auto& [token, cb] : cbs) cb(name);
  return ok;
}

// --- the frame ---

void World::RunStarts() {
  // Start may create objects whose components must also start before their
  // first Update: repeat a few rounds until nothing new appears. The two
  // working lists are kept between frames, so a frame with components
  // waiting to be enabled allocates nothing.
  for (int round = 0; round < 16 && !unstarted_.empty(); ++round) {
    startBatch_.clear();
    startBatch_.swap(unstarted_);
    startKeep_.clear();
    for (Component* c : startBatch_) {
      if (c->destroyRequested_ || c->destroyed_) continue;
      if (c->awoken_ && c->IsActiveAndEnabled()) {
        c->started_ = true;
        c->Start();
      } else {
        startKeep_.push_back(c);  // starts when it is first enabled
      }
    }
    bool fresh = !unstarted_.empty();
    startKeep_.insert(startKeep_.end(), unstarted_.begin(), unstarted_.end());
    unstarted_.swap(startKeep_);
    if (!fresh) break;
  }
  startBatch_.clear();
  startKeep_.clear();
}

void World::RebuildUpdateOrder() {
  auto before = [](const Component* a, const Component* b) {
    const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    if (oa != ob) return oa < ob;
    return a->serial_ < b->serial_;
  };
  // New ones came in creation order; sorted by execution order they merge
  // into the walk's order as a sort of everything would place them.
  std::stable_sort(updateAdds_.begin(), updateAdds_.end(), [](const Component* a, const Component* b) {
    return a->ExecutionOrder() < b->ExecutionOrder();
  });
  updateMerge_.clear();
  updateMerge_.reserve(updateOrder_.size() + updateAdds_.size());
  std::merge(updateOrder_.begin(), updateOrder_.end(), updateAdds_.begin(), updateAdds_.end(),
             std::back_inserter(updateMerge_), before);
  updateOrder_.swap(updateMerge_);
  updateAdds_.clear();
}

void World::RunUpdates(bool late) {
  if (!updateAdds_.empty()) RebuildUpdateOrder();
  // Components are never freed before step 9, so the raw pointers stay valid;
  // ones added during the walk start next frame.
  const size_t n = updateOrder_.size();
  for (size_t i = 0; i < n && i < updateOrder_.size(); ++i) {
    Component* c = updateOrder_[i];
    if (!(late ? c->lateUpdates_ : c->updates_) || !c->started_ || c->destroyRequested_ ||
        !c->IsActiveAndEnabled())
      continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
  }
}

template <class F>
void World::SendToActiveComponents(F f) {
  // Components are freed only at step 9 and new ones join the end, so the
  // ones there when the event came are walked by index instead of over a
  // copy of the whole list; ones a handler adds do not hear this event.
  const size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->destroyed_ && c->IsActiveAndEnabled()) f(*c);
  }
}

void World::SendApplicationPause(bool paused) {
  SendToActiveComponents([paused](Component& c) { c.OnApplicationPause(paused); });
  // A phone app sent away may be killed without another word: what its
  // components saved must be on disk before the pause returns.
  if (paused) FlushSettings();
}

void World::SendApplicationQuit() {
  SendToActiveComponents([](Component& c) { c.OnApplicationQuit(); });
  FlushSettings();  // the process may end right after this
}

void World::Step(float unscaledDelta) {
  if (inFrame_) {
    Log::Error("World::Step called from inside a frame; ignored");
    return;
  }
  struct FrameScope {
    bool& flag;
    explicit FrameScope(bool& f) : flag(f) { flag = true; }
    ~FrameScope() { flag = false; }
  } frameScope(inFrame_);
  // 1. platform events, time, input
  if (platform_) {
    platform_->PollEvents(*this);
    screenSize_ = platform_->DrawableSize();
    // A minimised or hidden window is a game sent to the background: the
    // pause notification has gone out, and nothing runs or moves until it
    // comes back, as on a phone.
    if (platform_->AppPaused()) return;
  }
  time_.Advance(unscaledDelta);
  input_.BeginFrame();
  // 2. scene load requested last frame
  if (pendingScene_) {
    std::string name = *pendingScene_;
    pendingScene_.reset();
    UnloadCurrentScene();
    CreateScene(name);
  }
  // 3. first frames
  RunStarts();
  // 4. pointer: screen interface first, then world colliders
  bool consumed = false;
  if (screenUi_) consumed = screenUi_->DispatchPointer(*this);
  input_.SetPointerOverUi(consumed || (screenUi_ && screenUi_->IsPointerOverControl(*this)));
  pointer_->Dispatch(*this, consumed);
  // 5. Update
  RunUpdates(false);
  // 6. tweens
  tweens_->Update(time_.DeltaTime(), time_.UnscaledDeltaTime());
  // 7. routines
  routines_->ResumeFrame();
  // 8. LateUpdate
  RunUpdates(true);
  // 9. deferred destruction
  FlushDestroyed();
  // 10. draw
  if (onRender) onRender(*this);
  if (platform_) platform_->Render(*this);
  // 11. end of frame
  routines_->ResumeEndOfFrame();
  FlushDestroyed();
  // A fixed-step run goes far faster than real time; the settings saved
  // this frame are on disk before the next one, as they would be in real
  // time, so what a run does never depends on how fast the disk is.
  if (time_.FixedStep() > 0) FlushSettings();
}

}  // namespace qs
