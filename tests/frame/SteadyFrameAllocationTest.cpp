// A steady frame of the endless scene (one that makes and frees no object or
// component) takes nothing from the heap: every list the frame works in is
// kept from frame to frame. This binary replaces the global operator new to
// count the allocations made inside World::Step.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/EndlessPlay.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsStore.h"

namespace {
// Only the frame's own thread counts: the settings writer thread builds and
// writes its file whenever it gets to run, which under load can fall inside
// any frame.
thread_local bool gCounting = false;
uint64_t gAllocations = 0;
[[gnu::noinline]] void* Allocate(std::size_t n) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

// The nothrow forms too (a stable sort's buffer uses them): under the
// address sanitizer they would otherwise come from its own allocator and be
// freed here.
void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace qs::app::test {
namespace {

class SteadyFrame : public EndlessPlay {
 protected:
  struct Count {
    int steadyFrames = 0, allocatingFrames = 0;
    uint64_t allocations = 0;
  };
  // Steps one frame, counting its allocations if it was steady.
  void CountedStep(Count& c) {
    const uint64_t lifecycle = world().LifecycleEvents();
    const int scene = world().ActiveSceneHandle();
    const uint64_t before = gAllocations;
    gCounting = true;
    game->Step();
    gCounting = false;
    if (world().LifecycleEvents() != lifecycle || world().ActiveSceneHandle() != scene) return;
    const uint64_t n = gAllocations - before;
    ++c.steadyFrames;
    c.allocations += n;
    if (n) ++c.allocatingFrames;
  }
  void FillTheBar() { bar().AddPoints(bar().SegmentCount() - bar().CurrentFill()); }
  // The pointer's position on screen for frame i of a sweep: across the
  // cards and the board and back, so hover enter and exit both happen.
  Vec2 Sweep(int i) {
    const Vec2 a = *hooks.cardToScreen(world(), 0), b = CellPx({4, 4});
    const float t = float(i % 120) / 60.0f;
    return Lerp(a, b, t <= 1 ? t : 2 - t);
  }
};

TEST_F(SteadyFrame, NothingIsAllocatedWhileTheBoardWaitsOrThePointerMoves) {
  struct Case {
    const char* name;
    bool selectCard;  // a card picked first: its marker shows and the board answers presses
    bool sweep;       // the pointer moves (no press) across cards and board every frame
    bool hold;        // the pointer is held down on a board cell
  };
  const Case cases[] = {
      {"idle", false, false, false},
      {"pointer sweeping", false, true, false},
      {"card picked, idle", true, false, false},
      {"card picked, pointer sweeping", true, true, false},
      {"card picked, pointer held on a cell", true, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Open();
    Wait(2.5f);  // the opening deal settles
    if (k.selectCard) TapCard(0);
    if (k.hold) Press({2, 2});
    // One round uncounted first: whatever the input started settles, and
    // what a process does once (a texture name seen for the first time, a
    // working list growing to its largest) is done.
    Count warm, c;
    for (int i = 0; i < 420; ++i) {
      if (k.sweep) world().input().InjectPointerMove(Sweep(i));
      CountedStep(i < 120 ? warm : c);
    }
    EXPECT_GE(c.steadyFrames, 250);
    EXPECT_EQ(c.allocations, 0u) << c.allocatingFrames << " of " << c.steadyFrames
                                 << " steady frames allocated";
    if (k.hold) Release();
  }
}

// The frames of the state check the board asks for whenever play stops
// (after a word, a level-up, a tile): its routine starts, waits for every
// tween to end, judges the board and captures the run, into the memory of the
// snapshot pending or, after one was dropped, of the last one.
TEST_F(SteadyFrame, NothingIsAllocatedWhenTheBoardSettlesAndTheRunIsCaptured) {
  const struct {
    const char* name;
    bool dropFirst;  // no snapshot pending when the check starts
  } cases[] = {
      {"over the pending snapshot", false},
      {"after the snapshot was dropped", true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Open();
    Wait(2.5f);  // the opening deal settles, and the run is captured once
    ASSERT_TRUE(game::SaveManager::HasPendingSnapshot());
    if (k.dropFirst)
      game::SaveManager::ClearSnapshot();
    else
      game::SaveManager::SnapshotToFill().currentScore = -1;  // only a new capture puts it right
    // The check is asked for as a frame of play asks for it, and counted with the frames.
    Count c;
    const uint64_t before = gAllocations;
    gCounting = true;
    gm().RequestStateCheck();
    gCounting = false;
    c.allocations += gAllocations - before;
    for (int i = 0; i < 300; ++i) CountedStep(c);
    ASSERT_TRUE(game::SaveManager::HasPendingSnapshot());
    EXPECT_EQ(game::SaveManager::PendingSnapshot()->currentScore, 0);
    EXPECT_GE(c.steadyFrames, 250);
    EXPECT_EQ(c.allocations, 0u) << c.allocatingFrames << " of " << c.steadyFrames
                                 << " steady frames allocated";
  }
}

// The first level-up of a run (the bar's segments and the board's marks
// grow: their kept meshes had room taken with the scene), a save of the
// settings in play (a record beaten: the writer's lists are used again) and
// keys set for the first time (a hint learnt: entries made ahead).
TEST_F(SteadyFrame, NothingIsAllocatedByALevelUpOrASaveInPlay) {
  enum class Kind { LevelUp, Save, NewKeys };
  const struct {
    const char* name;
    Kind kind;
    int writtenFirst = 2;  // saves written before counting
  } cases[] = {
      {"the first level-up", Kind::LevelUp},
      {"a save in play", Kind::Save},
      {"keys set for the first time", Kind::NewKeys},
      // Only one list of the writer's two has held a snapshot: the other
      // must have its room already, whichever the next save lands in.
      {"a save in play after a single save", Kind::Save, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Open();
    Wait(2.5f);
    Count c;
    // Settings changed and saved as a frame of play does it, counted with the frames.
    auto countedSave = [&](const std::string& key, int value) {
      const uint64_t before = gAllocations;
      gCounting = true;
      Settings().SetInt(key, value);
      Settings().Save();
      gCounting = false;
      c.allocations += gAllocations - before;
    };
    if (k.kind == Kind::LevelUp) {
      FillTheBar();
      for (int i = 0; i < 300; ++i) CountedStep(c);
      EXPECT_TRUE(gm().IsInActivationMode());
    } else {
      // Saves written first: the lists the writer gives back have seen every key.
      for (int i = 0; i < k.writtenFirst; ++i) {
        Settings().SetInt("Endless_HighScore", 100 + i);
        Settings().Save();
        Settings().Flush();
      }
      const std::string highScore = "Endless_HighScore";
      std::vector<std::string> fresh;
      for (int i = 0; i < 5; ++i) fresh.push_back("SteadyFrame_FirstTimeKey_" + std::to_string(i));
      for (int i = 0; i < 300; ++i) {
        if (k.kind == Kind::NewKeys && i % 60 == 0)
          countedSave(fresh[size_t(i / 60)], i);
        else
          countedSave(highScore, 200 + i);
        if (i % 3 == 0) Settings().Flush();  // sometimes written, sometimes replaced while waiting
        CountedStep(c);
      }
      if (k.kind == Kind::NewKeys) {
        EXPECT_EQ(Settings().GetInt(fresh.back(), -1), 240);
      }
    }
    EXPECT_GE(c.steadyFrames, 100);
    EXPECT_EQ(c.allocations, 0u) << c.allocatingFrames << " of " << c.steadyFrames
                                 << " steady frames allocated";
  }
}

}  // namespace
}  // namespace qs::app::test
