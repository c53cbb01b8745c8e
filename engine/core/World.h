#pragma once
// The world owns every live object, the loaded scene and the persistent one,
// the engine services (time, input, tweens, routines) and runs the frame in
// the order documented in docs/frame.md.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace qs {

class Camera;
class Platform;
class Template;
class PointerDispatcher;
class RoutineScheduler;
class TweenManager;
class ScreenUi;

struct SceneInfo {
  std::string name;
  std::string path;  // scene file, relative to the assets folder ("" for code-built scenes)
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The most recently constructed live world (game code's static services use it).
  static World* Current();

  // --- services ---
  Time& time() { return time_; }
  Input& input() { return input_; }
  TweenManager& tweens() { return *tweens_; }
  RoutineScheduler& routines() { return *routines_; }
  PointerDispatcher& pointer() { return *pointer_; }
  Platform* platform() const { return platform_; }
  void SetPlatform(Platform* p) { platform_ = p; }
  // The screen-space interface layer, if any, sees the pointer first each frame.
  void SetScreenUi(ScreenUi* ui) { screenUi_ = ui; }
  ScreenUi* screenUi() const { return screenUi_; }
  // Drawable area in pixels.
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 s) { screenSize_ = s; }
  std::string assetsDir = "assets";

  // --- objects ---
  // New object at the root of the active scene (or under parent).
  GameObject* CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);
  // Clone a live object (and its children); components are copied through
  // their copy constructors. The clone is placed under parent (or at the root).
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Deferred: the object and its children get OnDisable/OnDestroy and are
  // freed at the end of this frame's update (never drawn again).
  void Destroy(GameObject* obj);
  void Destroy(Component* c);
  // Moves a root object (with its children) to the persistent scene.
  void DontDestroyOnLoad(GameObject* obj);

  // Objects and components created or freed so far: a frame that leaves it
  // unchanged made and destroyed nothing (the frame benchmark's steady frames).
  uint64_t LifecycleEvents() const { return lifecycleEvents_; }
  // Live objects in creation order (includes inactive ones).
  const std::vector<std::shared_ptr<GameObject>>& Objects() const { return objects_; }
  // First active object with that name (like a name search over the scene).
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (T* t : ComponentsOfType<T>())
      if (includeInactive || (t->gameObject().activeInHierarchy() && t->enabled())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
  }
  // The same into out, reusing its memory (for callers that ask every frame).
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    for (T* t : ComponentsOfType<T>())
      if (includeInactive || (t->gameObject().activeInHierarchy() && t->enabled())) out.push_back(t);
  }
  // Every live component that is a T, in object creation order (then the
  // order on the object). Built on the first request for a type and kept up
  // to date as components come and go, because the game asks for the same
  // types every frame.
  template <class T>
  const std::vector<T*>& ComponentsOfType() const {
    static const size_t slot = NextTypeListSlot();
    if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
    std::unique_ptr<TypeListBase>& list = typeLists_[slot];
    if (!list) {
      auto fresh = std::make_unique<TypeList<T>>();
      for (auto& o : objects_)
        for (auto& c : o->Components())
          if (auto* t = ComponentAs<T>(c.get())) fresh->items.push_back(t);
      list = std::move(fresh);
    }
    return static_cast<const TypeList<T>&>(*list).items;
  }
  // Cameras: the first enabled camera tagged "MainCamera", and all enabled ones by depth.
  Camera* MainCamera() const;
  std::vector<Camera*> AllCameras() const;
  void AllCameras(std::vector<Camera*>& out) const;  // the same into out, reusing its memory

  // --- scenes ---
  void SetBuildList(std::vector<SceneInfo> scenes) { buildList_ = std::move(scenes); }
  const std::vector<SceneInfo>& BuildList() const { return buildList_; }
  // Reads assets/scenes/build.json ({"scenes": ["Loader", ...]}); false and an error line if unreadable.
  bool LoadBuildList(const std::string& assetsDirectory);
  // A scene can also be built by code (tests, demo); it then needs no file.
  void RegisterSceneBuilder(const std::string& name, std::function<void(World&)> build);
  // Requests take effect at the start of the next frame (step 2).
  bool LoadScene(int buildIndex);
  bool LoadScene(const std::string& name);
  // Loads right now (start-up and tests); the same steps as a requested load.
  // Inside a frame (from a component, a routine or a callback) it would free
  // its caller under it: there it is taken as a request for the next frame,
  // with a warning.
  bool LoadSceneImmediate(const std::string& name);
  const std::string& ActiveSceneName() const { return activeSceneName_; }
  int ActiveSceneBuildIndex() const { return activeSceneIndex_; }
  int ActiveSceneHandle() const { return activeSceneHandle_; }
  bool SceneLoadPending() const { return pendingScene_.has_value(); }
  // Why the last scene created could not be used at all (its file missing,
  // unreadable, not JSON, not a scene); empty when it loaded, if only in part.
  const std::string& LastSceneProblem() const { return lastSceneProblem_; }
  using SceneCallback = std::function<void(const std::string& sceneName)>;
  int OnSceneLoaded(SceneCallback cb);
  int OnSceneUnloaded(SceneCallback cb);
  void RemoveSceneCallback(int token);

  // --- the frame ---
  // Runs one frame of fixed steps 1..11; the platform (if any) polls and draws.
  // Called from inside a frame it does nothing but log an error.
  void Step(float unscaledDelta);
  // Application events, delivered to every active component.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // Hook run at step 10 (the platform draws); tests may set it to observe the frame.
  std::function<void(World&)> onRender;
  // Runs when a scene's objects exist but before any of them awakes (the
  // command line's field overrides use it).
  std::function<void(World&)> beforeSceneAwake;

  // --- used by the scene loader and GameObject ---
  void BeginCreationBatch();
  void EndCreationBatch();
  bool InCreationBatch() const { return batchDepth_ > 0; }
  void RegisterComponent(Component* c);
  void ActivateComponent(Component* c);  // Awake + OnEnable as the object's state allows
  void ComponentEnableChanged(Component* c);
  void ObjectActivationChanged(GameObject* o, bool nowActive);
  int NextInstanceId() { return nextInstanceId_++; }
  uint64_t NextSerial() { return nextSerial_++; }
  // Frees every pending destruction now (the world does this at step 9 and 11).
  void FlushDestroyed();
  void ReparentObject(GameObject* child, GameObject* newParent);

 private:
  void RunStarts();
  template <class F>
  void SendToActiveComponents(F f);
  void RunUpdates(bool late);
  void RebuildUpdateOrder();
  void UnloadCurrentScene();
  bool CreateScene(const std::string& name);
  void DestroyTree(GameObject* o, std::vector<GameObject*>& order);
  void FreeObject(GameObject* o);

  Time time_;
  Input input_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<PointerDispatcher> pointer_;
  Platform* platform_ = nullptr;
  ScreenUi* screenUi_ = nullptr;
  Vec2 screenSize_{540, 960};

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Component*> components_;   // creation order
  std::vector<Component*> updateOrder_;  // execution order, then creation order
  // Registered since the last walk: merged in before the next one, so the
  // order never changes under a walk and a new component costs a merge, not
  // a sort of every component.
  std::vector<Component*> updateAdds_;
  std::vector<Component*> updateMerge_;  // kept room for the merge
  std::vector<Component*> unstarted_;
  std::vector<Component*> startBatch_, startKeep_;  // RunStarts' working lists, kept for their memory
  std::deque<std::vector<std::shared_ptr<Component>>> activationCopies_;  // per nesting depth
  size_t activationDepth_ = 0;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<Component*> pendingActivation_;
  int batchDepth_ = 0;
  int nextInstanceId_ = 1;
  uint64_t nextSerial_ = 1;

  std::vector<SceneInfo> buildList_;
  std::map<std::string, std::function<void(World&)>> sceneBuilders_;
  std::optional<std::string> pendingScene_;
  std::string lastSceneProblem_;
  std::string activeSceneName_;
  int activeSceneIndex_ = -1;
  int activeSceneHandle_ = 1;
  int nextSceneHandle_ = 2;
  std::vector<std::pair<int, SceneCallback>> loadedCallbacks_, unloadedCallbacks_;
  int nextCallbackToken_ = 1;
  bool quitRequested_ = false;
  bool inDestroyFlush_ = false;
  bool inFrame_ = false;  // Step is running
  uint64_t serial_ = 0;   // this world among every world made in the process
  uint64_t lifecycleEvents_ = 0;

  // The per-type component lists behind ComponentsOfType.
  struct TypeListBase {
    virtual ~TypeListBase() = default;
    // cls: the world's number for the component's class (ClassNumber).
    virtual void Added(Component* c, uint32_t cls) = 0;
    virtual void Removed() = 0;  // takes out the components flagged freed
  };
  template <class T>
  struct TypeList final : TypeListBase {
    std::vector<T*> items;
    // Per class number: 0 not asked yet, 1 a T, 2 not a T. Most classes are
    // not, and the answer is the same for every component of a class, so
    // the cast is paid once per class and only kept T's pay it again.
    std::vector<uint8_t> isT;
    // Components are mostly added to new objects, so this is mostly an append;
    // one added to an older object goes after that object's other components.
    void Added(Component* c, uint32_t cls) override {
      if (cls >= isT.size()) isT.resize(cls + 1, 0);
      if (isT[cls] == 2) return;
      T* t = ComponentAs<T>(c);
      isT[cls] = t ? 1 : 2;
      if (!t) return;
      auto later = [](const Component* a, const Component* b) {
        const uint64_t oa = a->gameObject().serial_, ob = b->gameObject().serial_;
        return oa != ob ? oa < ob : a->serial_ < b->serial_;
      };
      if (items.empty() || later(items.back(), t)) {
        items.push_back(t);
        return;
      }
      items.insert(std::upper_bound(items.begin(), items.end(), t, [&](T* a, T* b) { return later(a, b); }),
                   t);
    }
    void Removed() override {
      std::erase_if(items, [](T* t) { return Freed(t); });
    }
  };
  static size_t NextTypeListSlot();
  // A small number for the class of c, the same for every component of that
  // class in this world. Keyed by the class's type_info object: should a
  // class ever have two (one per shared library), it only gets two numbers.
  uint32_t ClassNumber(const Component& c);
  std::unordered_map<const std::type_info*, uint32_t> classNumbers_;
  static bool Freed(const Component* c) { return c->freed_; }
  mutable std::vector<std::unique_ptr<TypeListBase>> typeLists_;
};

}  // namespace qs
