#pragma once
// The social interface served by the game-services plugin. Until the
// leaderboard adapter activates the plugin's platform there is no provider:
// sign-in and reports fail at once. After activation they go to the plugin,
// and its answers come back through the callback queue on the main thread.
// One per process, as the platform's social interface is.

#include <cstdint>
#include <memory>

#include "game/services/GameServicesPlugin.h"
#include "game/services/ISocialPlatform.h"

namespace qs::game {

class GameServicesSocialPlatform : public ISocialPlatform,
                                   public std::enable_shared_from_this<GameServicesSocialPlatform> {
 public:
  static constexpr const char* kNoProvider = "no game-services platform is active";

  static std::shared_ptr<GameServicesSocialPlatform> Shared();

  // The activated platform becomes the provider (activating again is harmless).
  void SetProvider(std::shared_ptr<const GameServicesPlugin> plugin, QsGameServicesPlatform* instance);
  // Back to no provider; the local user counts as signed out. Answers still
  // on their way from the old provider no longer change the sign-in state.
  void ClearProvider();
  bool HasProvider() const { return plugin_ != nullptr; }
  // The platform's local user signed in through another path (the leaderboard adapter's own sign-in).
  void NoteLocalUserSignedIn();

  bool HasLocalUser() const override { return true; }
  bool IsLocalUserAuthenticated() const override { return localUserAuthenticated_; }
  // A provider is set and its plugin still answers (no call was abandoned).
  bool IsActive() const override;
  // The compatible sign-in when the plugin has it, else its silent sign-in with status.
  void AuthenticateLocalUser(std::function<void(bool, const std::string&)> onDone) override;
  void ReportProgress(const std::string& achievementId, double progress,
                      std::function<void(bool)> onDone) override;
  void ReportScore(const std::string& leaderboardId, std::int64_t score,
                   std::function<void(bool)> onDone) override;

 private:
  GameServicesSocialPlatform() = default;
  // Hands a bool-answered call to the plugin; a refusal answers false at once.
  void ReportThroughPlugin(const char* what, std::function<const char*(void*)> call,
                           std::function<void(bool)> onDone);

  std::shared_ptr<const GameServicesPlugin> plugin_;
  QsGameServicesPlatform* instance_ = nullptr;
  bool localUserAuthenticated_ = false;
  std::uint64_t providerSerial_ = 0;
};

}  // namespace qs::game
