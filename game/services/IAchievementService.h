#pragma once
// The seam behind which the platform's achievement service sits.

#include <functional>
#include <string>

namespace qs::game {

class IAchievementService {
 public:
  // Called with the outcome of one request; every implementation calls it
  // exactly once per request (it may be empty).
  using Completion = std::function<void(bool)>;

  virtual ~IAchievementService() = default;
  virtual void Initialize() = 0;
  // Reports one achievement as complete.
  virtual void Unlock(const std::string& platformAchievementId, Completion onCompleted) = 0;
};

}  // namespace qs::game
