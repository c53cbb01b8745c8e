#pragma once
// Pays the one-time costs of the first animation and the first text layout
// in the frames right after start-up, before the player touches anything:
// it sizes the tween pools, runs a few tiny tweens to completion and measures
// every text label once. One instance per process; it creates itself after
// the first scene has loaded and survives later loads.

#include "engine/core/Component.h"

namespace qs {
class World;
}

namespace qs::game {

class RuntimeWarmup : public Component {
 public:
  const char* TypeName() const override { return "RuntimeWarmup"; }
  // Before ordinary components created in the same frame.
  int ExecutionOrder() const override { return -9000; }

  static constexpr int kMinTweenCapacity = 200;
  static constexpr int kMinSequenceCapacity = 20;

  bool warmupTweening = true;
  bool warmupTextLabels = true;
  // Our renderer compiles no shaders; kept so scenes can say what they want.
  bool warmupShaders = false;
  int maxTextLabelsToWarm = 64;
  int tweenerCapacity = 600;
  int sequenceCapacity = 100;

  // The live instance, or nullptr.
  static RuntimeWarmup* Instance();
  // Keeps the scene's warm-up if it has one, otherwise creates "RuntimeWarmup".
  static RuntimeWarmup* EnsureInstance(World& world);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void RunWarmup();

  // What the last run did (diagnostics and tests).
  int LabelsWarmed() const { return labelsWarmed_; }
  // The pool sizes the tween warm-up asked for (0 before it ran).
  int AppliedTweenCapacity() const { return appliedTweens_; }
  int AppliedSequenceCapacity() const { return appliedSequences_; }
  bool HasRun() const { return hasRun_; }

 private:
  void WarmTweens();
  void WarmTextLabels();
  int labelsWarmed_ = 0;
  int appliedTweens_ = 0, appliedSequences_ = 0;
  bool hasRun_ = false;
};

void RegisterStartupComponents();
// Hooks what must run once after the application's first scene has loaded
// (the warm-up and the objects kept hidden until play).
void InstallStartupHooks(World& world);

}  // namespace qs::game
