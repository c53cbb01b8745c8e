#pragma once
// Shared fixture for engine tests: a world stepped at a fixed 1/60 s and a
// component that records its lifecycle calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qs::test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes "<label>.<Event>" for every lifecycle call.
class Recorder : public Component {
 public:
  const char* TypeName() const override { return "Recorder"; }
  std::string label = "r";
  int order = 0;
  int ExecutionOrder() const override { return order; }
  void ReadFields(FieldReader& f) { f("label", label)("order", order); }

  void Note(const char* what) { Journal().push_back(label + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnPointerDown() override { Note("Down"); }
  void OnPointerUp() override { Note("Up"); }
  void OnPointerClick() override { Note("Click"); }
  void OnPointerEnter() override { Note("Enter"); }
  void OnPointerExit() override { Note("Exit"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    ComponentRegistry::Get().Register<Recorder>("Recorder");
    Journal().clear();
    world.time().SetFixedStep(1.0f / 60.0f);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }
  std::vector<std::string> Take() {
    auto j = Journal();
    Journal().clear();
    return j;
  }
  Recorder* Make(const std::string& label, GameObject* parent = nullptr) {
    // In a batch, so Awake already sees the label.
    world.BeginCreationBatch();
    GameObject* o = world.CreateObject(label, parent);
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    world.EndCreationBatch();
    return r;
  }
  World world;
};

using Lines = std::vector<std::string>;

}  // namespace qs::test
