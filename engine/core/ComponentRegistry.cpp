#include "engine/core/ComponentRegistry.h"

#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Grid.h"
#include "engine/render/RenderComponents.h"
#include "engine/video/VideoPlayer.h"

namespace qs {

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry r;
  return r;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::FindFor(const Component& c) const {
  auto it = byType_.find(std::type_index(typeid(c)));
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::shared_ptr<Component> ComponentRegistry::Clone(const Component& c) const {
  const Entry* e = FindFor(c);
  return e && e->clone ? e->clone(c) : nullptr;
}

void RegisterEngineComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<Camera>("Camera", [](Camera& c, FieldReader& f) {
    f("orthographicSize", c.orthographicSize)("backgroundColor", c.backgroundColor)(
        "cullingMask", c.cullingMask)("depth", c.depth)("clearBackground", c.clearBackground);
  });
  r.Register<Grid>("Grid", [](Grid& g, FieldReader& f) { f("cellSize", g.cellSize); });
  r.Register<Tilemap>("Tilemap");
  r.Register<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, FieldReader& f) {
    f("size", c.size)("offset", c.offset)("isTrigger", c.isTrigger);
  });
  r.Register<CircleCollider2D>("CircleCollider2D", [](CircleCollider2D& c, FieldReader& f) {
    f("radius", c.radius)("offset", c.offset)("isTrigger", c.isTrigger);
  });
  r.Register<BoxCollider>("BoxCollider", [](BoxCollider& c, FieldReader& f) {
    f("size", c.size)("center", c.center)("isTrigger", c.isTrigger);
  });
  r.Register<VideoPlayer>("VideoPlayer", [](VideoPlayer& v, FieldReader& f) {
    std::string clip;
    f("url", v.url)("clip", clip)("playOnAwake", v.playOnAwake)("waitForFirstFrame", v.waitForFirstFrame)(
        "skipOnDrop", v.skipOnDrop)("isLooping", v.isLooping)("sendFrameReadyEvents", v.sendFrameReadyEvents);
    // A packed clip by its path under the assets folder; else the address.
    if (!clip.empty()) v.clip = LoadVideoClip(clip, CurrentDataPaths().assets);
    v.source = clip.empty() ? VideoSource::Url : VideoSource::VideoClip;
  });
  RegisterRenderComponents();
}

}  // namespace qs
