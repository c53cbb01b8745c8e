#pragma once
// Shared by the game-services tests: the fake plugin's remote control, and a
// fixture that points the game at one fake variant with a private settings
// folder and a log capture.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "game/AchievementTestSupport.h"
#include "game/services/EndlessAchievementService.h"
#include "game/services/GameServicesCallbackQueue.h"
#include "game/services/GameServicesPlugin.h"
#include "game/services/LeaderboardService.h"

namespace qs::game::testing {

// The fake's own functions, from a second handle on the library the game loaded.
class FakePlugin {
 private:
  template <class Fn, class... Args>
  std::invoke_result_t<Fn, Args...> Call(const char* name, Args... args) {
    Fn fn = lib_ ? lib_->Function<Fn>(name) : nullptr;
    EXPECT_NE(fn, nullptr) << name;
    using R = std::invoke_result_t<Fn, Args...>;
    if (fn == nullptr) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return fn(args...);
  }

 public:
  enum Mode { Hold = 0, AtOnce = 1, FromThread = 2 };

  explicit FakePlugin(const std::string& file) {
    std::string error;
    lib_ = SharedLibrary::Open(file, error);
    EXPECT_TRUE(lib_) << error;
  }
  void Reset() { Call<void (*)()>("fake_reset"); }
  void SetMode(Mode m) { Call<void (*)(int)>("fake_set_mode", int(m)); }
  void SetAnswers(const char* status, bool flag) {
    Call<void (*)(const char*, int)>("fake_set_answers", status, flag ? 1 : 0);
  }
  void AnswerTwice(bool twice) { Call<void (*)(int)>("fake_answer_twice", twice ? 1 : 0); }
  void ActivateGivesNothing(bool n) { Call<void (*)(int)>("fake_activate_gives_nothing", n ? 1 : 0); }
  void Refuse(const char* op, const char* message) {
    Call<void (*)(const char*, const char*)>("fake_refuse", op, message);
  }
  int Held() { return Call<int (*)()>("fake_held"); }
  // The operation blocks inside the call until Release.
  void Block(const char* op) { Call<void (*)(const char*)>("fake_block", op); }
  void Release() { Call<void (*)()>("fake_release"); }
  // Answers the oldest held callback (a status for status callbacks, the flag for bool ones).
  bool Answer(const char* status, bool flag = true) {
    return Call<int (*)(const char*, int)>("fake_answer", status, flag ? 1 : 0) != 0;
  }
  bool AnswerFlag(bool flag) { return Answer(nullptr, flag); }
  void JoinThreads() { Call<void (*)()>("fake_join_threads"); }
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    std::istringstream in(Call<const char* (*)()>("fake_calls"));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  std::unique_ptr<SharedLibrary> lib_;
};

inline std::string FakeFile(const std::string& variant) { return "libfake_" + variant + ".so"; }

class GameServicesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (fake) fake->Reset();
    GameServicesCallbackQueue::Drain();
    LeaderboardService::SetServiceFactory(nullptr);
    LeaderboardService::Configure({});
    EndlessAchievementService::SetServiceFactory(nullptr);
    EndlessAchievementService::Configure({});
    GameServicesPlugin::UseLocation(std::nullopt);
  }
  // Points the game at one fake variant and resets the fake.
  void Use(const std::string& variant) {
    GameServicesPlugin::UseLocation(GameServicesPluginLocation{QS_FAKE_GAME_SERVICES_DIR, FakeFile(variant)});
    fake = std::make_unique<FakePlugin>(std::string(QS_FAKE_GAME_SERVICES_DIR) + "/" + FakeFile(variant));
    fake->Reset();
  }
  // Where no plugin is: the game's own folder has none in a test build.
  void UseNone() {
    GameServicesPlugin::UseLocation(GameServicesPluginLocation{QS_FAKE_GAME_SERVICES_DIR, "libnot_there.so"});
  }
  static std::size_t Drain() { return GameServicesCallbackQueue::Drain(); }
  // Lines of the log that carry this tag, in order.
  std::vector<LogLine> Tagged(const std::string& tag) const {
    std::vector<LogLine> out;
    for (const LogLine& l : log.Lines())
      if (l.text.rfind(tag, 0) == 0) out.push_back(l);
    return out;
  }

  TempSettings settings;
  LogCapture log;
  std::unique_ptr<FakePlugin> fake;
};

}  // namespace qs::game::testing
