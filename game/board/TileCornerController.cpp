#include "game/board/TileCornerController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/RoundedRect.h"
#include "engine/tween/Tween.h"

namespace qs::game {

void TileCornerController::ReadFields(FieldReader& f) {
  f.ComponentRefs("rectangles", rectangles);
  f("cornerRadiusRect1", cornerRadiusRect1)("cornerRadiusRect2", cornerRadiusRect2)(
      "animationDuration", animationDuration)("radiiEpsilon", radiiEpsilon);
}

const std::string& TileCornerController::CornerTweenId(size_t k) const {
  const int instance = gameObject().InstanceId();
  if (cornerIdsOf_ != instance || cornerIds_.size() <= k) {
    cornerIds_.clear();
    for (size_t i = 0; i < std::max(rectangles.size(), k + 1); ++i)
      cornerIds_.push_back("corner_anim_" + std::to_string(instance) + "_" + std::to_string(i));
    cornerIdsOf_ = instance;
  }
  return cornerIds_[k];
}

TileCornerController::Radii TileCornerController::TargetRadii(size_t k, bool up, bool right, bool down,
                                                              bool left) const {
  const float r = k == 0 ? cornerRadiusRect1 : cornerRadiusRect2;
  return {(left || down) ? 0 : r, (up || left) ? 0 : r, (up || right) ? 0 : r, (right || down) ? 0 : r};
}

void TileCornerController::UpdateCorners(qs::Cell p, const std::set<qs::Cell>& cells, bool animate) {
  const bool up = cells.count({p.x, p.y + 1}) > 0, right = cells.count({p.x + 1, p.y}) > 0,
             down = cells.count({p.x, p.y - 1}) > 0, left = cells.count({p.x - 1, p.y}) > 0;
  TweenManager& tm = world().tweens();
  for (size_t k = 0; k < rectangles.size(); ++k) {
    RoundedRect* rect = rectangles[k].get();
    if (!rect) continue;
    const Radii target = TargetRadii(k, up, right, down, left);
    const std::string& id = CornerTweenId(k);
    tm.Kill(id);
    const Radii from = rect->cornerRadii;
    bool differs = false;
    for (int i = 0; i < 4; ++i) differs |= std::fabs(from[size_t(i)] - target[size_t(i)]) > radiiEpsilon;
    if (!animate || !differs) {
      rect->cornerRadii = target;
      continue;
    }
    // One value from 0 to 1 drives all four radii together.
    Ref<RoundedRect> ref = rectangles[k];
    tm.FromTo(
          0.0f, 1.0f,
          [ref, from, target](float t) {
            if (RoundedRect* r = ref.get())
              for (size_t i = 0; i < 4; ++i) r->cornerRadii[i] = from[i] + (target[i] - from[i]) * t;
          },
          animationDuration)
        .SetId(id)
        .SetTarget(rect, rect->Life());
  }
}

void TileCornerController::OnDestroy() {
  for (size_t k = 0; k < rectangles.size(); ++k)
    if (rectangles[k]) world().tweens().Kill(CornerTweenId(k));
}

}  // namespace qs::game
