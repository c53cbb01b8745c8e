#pragma once
// A scene object: name, tag, layer, active flag, a place in the hierarchy,
// a transform and a list of components. Objects are created and freed by the
// World; game code holds Ref<GameObject> (or raw pointers within a frame).

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qs {

class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  int InstanceId() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = (l < 0 || l > 31) ? 0 : l; }

  // --- activation ---
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Bumped each time the object leaves the active hierarchy; routines use it
  // to know they must stop even if the object was re-activated since.
  uint64_t DeactivationCount() const { return deactivations_; }
  bool IsDestroyRequested() const { return destroyRequested_; }
  // Which scene the object belongs to: 0 = the persistent scene.
  int SceneHandle() const;

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  // worldPositionStays keeps the world placement (position, z rotation, scale).
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  int ChildCount() const { return int(children_.size()); }
  GameObject* Child(int i) const { return (i >= 0 && i < ChildCount()) ? children_[size_t(i)] : nullptr; }
  const std::vector<GameObject*>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // Direct or deeper child by name, or a path "A/B/C" relative to this object.
  GameObject* FindChild(std::string_view nameOrPath) const;
  bool IsChildOf(const GameObject* ancestor) const;  // true for itself too
  GameObject* Root();

  // --- transform (rotation: Euler degrees about x, y, z) ---
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkTransformDirty();
  }
  Vec3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    MarkTransformDirty();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkTransformDirty();
  }
  Mat4 LocalMatrix() const { return Mat4::TRS(localPosition_, localEuler_, localScale_); }
  // Kept until this object or one above it moves, turns, scales or changes parent.
  const Mat4& LocalToWorld() const {
    if (worldDirty_) RefreshWorldMatrix();
    return world_matrix_;
  }
  Mat4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }
  Vec3 Position() const;
  void SetPosition(Vec3 worldPos);
  // World rotation as the sum of the Euler angles up the chain: exact for the
  // z-only rotations a 2D game uses, an approximation for mixed 3D rotations.
  Vec3 EulerAngles() const;
  void SetEulerAngles(Vec3 worldEuler);
  Vec3 LossyScale() const;
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }

  // Liveness token for tweens and routines.
  std::weak_ptr<const void> Life() const { return std::weak_ptr<const void>(weak_from_this()); }
  Ref<GameObject> GetRef() { return Ref<GameObject>(shared_from_this()); }

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    Component::NoteFrameHooks<T>(*c);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  // Adds a component built elsewhere (the scene loader's registry).
  Component* AttachComponent(std::shared_ptr<Component> c);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  // Calls f(T&) for each component that is a T, in order, without building a
  // list; f must not add or remove components on this object.
  template <class T, class F>
  void ForEachComponent(F&& f) const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) f(*t);
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  // Depth-first, this object first. Inactive objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The same into out, reusing its memory.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  // This object, then its parents upwards.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInHierarchy_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  explicit GameObject(World* w);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void RefreshActiveInHierarchy();
  // A dirty object's whole subtree is dirty (a matrix is refreshed only after
  // its parent's), so marking stops at the first object already dirty.
  void MarkTransformDirty() {
    if (!worldDirty_) MarkSubtreeDirty();
  }
  void MarkSubtreeDirty();
  void RefreshWorldMatrix() const;

  World* world_;
  int instanceId_ = 0;
  uint64_t serial_ = 0;
  std::string name_ = "GameObject";
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool freed_ = false;
  uint64_t deactivations_ = 0;
  int scene_ = 0;  // only meaningful on roots; children follow their root
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_{0, 0, 0};
  Vec3 localEuler_{0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_matrix_;
  mutable bool worldDirty_ = true;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace qs
