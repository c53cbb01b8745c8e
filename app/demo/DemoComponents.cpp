#include "app/demo/DemoComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace qs::demo {
namespace {

// Turns its object about z.
class DemoSpinner : public Component {
 public:
  const char* TypeName() const override { return "DemoSpinner"; }
  float degreesPerSecond = 90;
  void Update() override {
    Vec3 e = gameObject().LocalEulerAngles();
    e.z += degreesPerSecond * world().time().DeltaTime();
    gameObject().SetLocalEulerAngles(e);
  }
};

// Logs its lifecycle, so a headless run shows the frame order at work.
class DemoLifecycleLog : public Component {
 public:
  const char* TypeName() const override { return "DemoLifecycleLog"; }
  void Say(const char* what) { Log::Info("[Demo] " + gameObject().name() + " " + what); }
  void Awake() override { Say("Awake"); }
  void OnEnable() override { Say("OnEnable"); }
  void Start() override { Say("Start"); }
  void OnDisable() override { Say("OnDisable"); }
  void OnDestroy() override { Say("OnDestroy"); }
};

// Switches a child on and off with a timed routine.
class DemoBlinker : public Component {
 public:
  const char* TypeName() const override { return "DemoBlinker"; }
  float interval = 0.5f;
  std::string childName = "Light";
  void Start() override { StartRoutine(Blink()); }

 private:
  Routine Blink() {
    for (;;) {
      co_await Seconds{interval};
      if (GameObject* c = gameObject().FindChild(childName)) c->SetActive(!c->activeSelf());
    }
  }
};

}  // namespace

void RegisterDemoComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<DemoSpinner>("DemoSpinner",
                          [](DemoSpinner& c, FieldReader& f) { f("degreesPerSecond", c.degreesPerSecond); });
  r.Register<DemoLifecycleLog>("DemoLifecycleLog");
  r.Register<DemoBlinker>("DemoBlinker", [](DemoBlinker& c, FieldReader& f) {
    f.Min("interval", c.interval, 0.01f)("childName", c.childName);
  });
}

}  // namespace qs::demo
