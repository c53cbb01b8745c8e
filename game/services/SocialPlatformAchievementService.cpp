#include "game/services/SocialPlatformAchievementService.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/services/ServiceText.h"

namespace qs::game {

SocialPlatformAchievementService::SocialPlatformAchievementService(std::string label,
                                                                   std::shared_ptr<ISocialPlatform> platform)
    : platformLabel_(IsBlank(label) ? std::string("Social") : TrimText(label)),
      platform_(std::move(platform)) {}

SocialPlatformAchievementService::~SocialPlatformAchievementService() {
  alive_.reset();
  std::vector<Completion> callbacks;
  callbacks.swap(pendingAuthenticationCallbacks_);
  for (Completion& cb : callbacks)
    if (cb) cb(false);
}

void SocialPlatformAchievementService::Initialize() { EnsureAuthenticated(nullptr); }

void SocialPlatformAchievementService::WarnOnce(const std::string& text) {
  // Bounded: past this many distinct lines something generates them.
  constexpr size_t kMaxDistinct = 64;
  if (warned_.count(text) || warned_.size() >= kMaxDistinct) return;
  warned_.insert(text);
  Log::Warning(text);
}

void SocialPlatformAchievementService::EnsureAuthenticated(Completion callback) {
  if (isAuthenticated_ && platform_ && platform_->IsLocalUserAuthenticated()) {
    if (callback) callback(true);
    return;
  }
  if (callback) pendingAuthenticationCallbacks_.push_back(std::move(callback));
  if (isAuthenticating_) return;
  isAuthenticating_ = true;
  if (!platform_ || !platform_->HasLocalUser()) {
    OnAuthenticated(false, "");
    return;
  }
  // The platform may answer twice or throw after answering; only the first
  // answer counts, and a throw before any answer is a failed sign-in.
  auto answered = std::make_shared<bool>(false);
  std::weak_ptr<bool> alive = alive_;
  auto done = [this, answered, alive](bool ok, const std::string& error) {
    if (*answered || alive.expired()) return;
    *answered = true;
    OnAuthenticated(ok, error);
  };
  try {
    platform_->AuthenticateLocalUser(done);
  } catch (const std::exception& e) {
    done(false, e.what());
  } catch (...) {
    done(false, "");
  }
}

void SocialPlatformAchievementService::OnAuthenticated(bool success, const std::string& error) {
  isAuthenticating_ = false;
  isAuthenticated_ =
      success && platform_ && platform_->HasLocalUser() && platform_->IsLocalUserAuthenticated();
  if (!isAuthenticated_)
    WarnOnce(Tag() + "Login failed: " + (IsBlank(error) ? std::string("no details") : error));
  // Taken out first: a callback may ask for sign-in again, which must start a
  // fresh list (and a fresh attempt) rather than be answered by this one.
  std::vector<Completion> callbacks;
  callbacks.swap(pendingAuthenticationCallbacks_);
  const bool result = isAuthenticated_;
  for (Completion& cb : callbacks)
    if (cb) cb(result);
}

void SocialPlatformAchievementService::Unlock(const std::string& platformAchievementId,
                                              Completion onCompleted) {
  if (IsBlank(platformAchievementId)) {
    Log::Warning(Tag() + "Empty achievement ID - skipping unlock.");
    if (onCompleted) onCompleted(false);
    return;
  }
  // No platform behind the social interface (a desktop without a plugin):
  // a sign-in would fail at once, as the first one said. The unlock stays
  // pending for when a platform comes.
  if (platform_ && !platform_->IsActive() && !isAuthenticating_) {
    if (onCompleted) onCompleted(false);
    return;
  }
  const std::string id = TrimText(platformAchievementId);
  std::weak_ptr<bool> alive = alive_;
  EnsureAuthenticated([this, id, alive, onCompleted](bool signedIn) {
    if (alive.expired()) {
      if (onCompleted) onCompleted(false);
      return;
    }
    if (!signedIn) {
      WarnOnce(Tag() + "Authentication failed - unlock skipped for ID: " + id);
      if (onCompleted) onCompleted(false);
      return;
    }
    auto answered = std::make_shared<bool>(false);
    auto done = [this, alive, answered, id, onCompleted](bool ok) {
      if (*answered) return;
      *answered = true;
      if (!ok && !alive.expired()) WarnOnce(Tag() + "ReportProgress failed for ID: " + id);
      if (onCompleted) onCompleted(ok);
    };
    try {
      platform_->ReportProgress(id, 100.0, done);
    } catch (...) {
      done(false);
    }
  });
}

}  // namespace qs::game
