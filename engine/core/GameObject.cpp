/*
 * Keeps a scene object's place in the tree, its active state and its transform consistent, and
 * hands components over to the World. Active state is pushed down: a change on one object is
 * recomputed through its descendants, and the World is told of each flip. World matrices are
 * pulled instead: setters only mark the subtree dirty, and the next read rebuilds from the parent
 * chain. Reparenting touches both, so it captures the world placement first and refreshes
 * activation last.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace qs {

GameObject::GameObject(World* w) : world_(w) {}
GameObject::~GameObject() = default;

int GameObject::SceneHandle() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

// Works from the parent down, since each child reads its parent's already updated flag. The index
// loop rereads the size on each pass, so it stays valid if the World's callback grows children_.
void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (!now) ++deactivations_;
    world_->ObjectActivationChanged(this, now);
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // These must be read before the reparenting, because all three are computed through the old
  // parent chain.
  const Vec3 worldPos = Position();
  const Vec3 worldEuler = EulerAngles();
  const Vec3 worldScale = LossyScale();
  world_->ReparentObject(this, newParent);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldEuler);
    // Divides out the new parent's scale: a world scale of 6 under a parent scale of 2 gives a
    // local 3. On an axis where the parent's scale is 0, the world value is kept as the local one.
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    MarkTransformDirty();
  }
  RefreshActiveInHierarchy();
}

int GameObject::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The clamp follows the erase, so index is the final position. Moving A to 2 in A, B, C leaves
  // B, C, and inserting at 2 gives B, C, A.
  index = std::clamp(index, 0, int(s.size()));
  s.insert(s.begin() + index, this);
}

GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    GameObject* first = FindChild(nameOrPath.substr(0, slash));
    return first ? first->FindChild(nameOrPath.substr(slash + 1)) : nullptr;
  }
  // Direct children win over deeper ones with the same name; only then is each subtree searched in
  // order.
  for (auto* c : children_)
    if (c->name_ == nameOrPath) return c;
  for (auto* c : children_)
    if (auto* d = c->FindChild(nameOrPath)) return d;
  return nullptr;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void GameObject::MarkSubtreeDirty() {
  worldDirty_ = true;
  for (GameObject* c : children_)
    if (!c->worldDirty_) c->MarkSubtreeDirty();
}

void GameObject::RefreshWorldMatrix() const {
  // LocalToWorld refreshes a dirty parent first, so the recursion climbs until it meets a clean
  // ancestor or the root.
  world_matrix_ = parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
  worldDirty_ = false;
}

Vec3 GameObject::Position() const {
  if (!parent_) return localPosition_;
  return parent_->LocalToWorld().TransformPoint(localPosition_);
}

void GameObject::SetPosition(Vec3 worldPos) {
  localPosition_ = parent_ ? parent_->WorldToLocal().TransformPoint(worldPos) : worldPos;
  MarkTransformDirty();
}

Vec3 GameObject::EulerAngles() const {
  Vec3 e = localEuler_;
  for (const GameObject* p = parent_; p; p = p->parent_) e += p->localEuler_;
  return e;
}

void GameObject::SetEulerAngles(Vec3 worldEuler) {
  // With parent angles summing to 30 about z, a world angle of 90 is stored as 60.
  localEuler_ = parent_ ? worldEuler - parent_->EulerAngles() : worldEuler;
  MarkTransformDirty();
}

Vec3 GameObject::LossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
  return s;
}

Component* GameObject::AttachComponent(std::shared_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set before the World sees the component, since IsActiveAndEnabled reports false
  // without one.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  world_->RegisterComponent(raw);
  if (world_->InCreationBatch()) return raw;  // activated when the batch ends
  world_->ActivateComponent(raw);
  return raw;
}

// --- Component members that need the object ---

World& Component::world() const { return owner_->world(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (owner_) owner_->world().ComponentEnableChanged(this);
}

}  // namespace qs
