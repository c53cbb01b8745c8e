#pragma once
// A headless world drawn by the null platform: tests read the render list
// the frame produced.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/null/NullPlatform.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qs::test {

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    world.SetPlatform(&platform);
    world.SetScreenSize(platform.DrawableSize());
    world.time().SetFixedStep(1.0f / 60.0f);
  }
  // 20 pixels per unit on the 200 x 200 screen, centred on the origin.
  Camera* AddCamera(Color background = Color::Black(), uint32_t mask = 0xFFFFFFFFu, float depth = 0) {
    GameObject* o = world.CreateObject("Camera");
    o->SetPosition({0, 0, -10});
    auto* c = o->AddComponent<Camera>();
    c->orthographicSize = 5;
    c->backgroundColor = background;
    c->cullingMask = mask;
    c->depth = depth;
    return c;
  }
  template <class T>
  T* Add(const std::string& name, Vec3 pos = {0, 0, 0}, int layer = 0) {
    GameObject* o = world.CreateObject(name);
    o->SetPosition(pos);
    o->SetLayer(layer);
    return o->AddComponent<T>();
  }
  const RenderList& Frame() {
    world.Step(1.0f / 60.0f);
    return platform.LastRenderList();
  }
  // The red values of the shapes in the order their vertices were emitted
  // (each test shape gets its own red), without repeats.
  static std::vector<int> DrawnReds(const RenderList& list) {
    std::vector<int> out;
    for (const RenderVertex& v : list.vertices)
      if (v.color.a > 0 && (out.empty() || out.back() != v.color.r)) out.push_back(v.color.r);
    return out;
  }
  static Color Red(int r) { return {float(r) / 255.f, 0.5f, 0.5f, 1}; }

  NullPlatform platform{{200, 200}};
  World world;
};

}  // namespace qs::test
