#include "game/words/Curve.h"

#include <algorithm>
#include <utility>

#include "engine/core/FieldReader.h"

namespace qs::game {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  Prepare();
}

Curve Curve::Linear(float time0, float value0, float time1, float value1) {
  return Curve({CurveKey{time0, value0, {}, {}}, CurveKey{time1, value1, {}, {}}});
}

namespace {
float Chord(const CurveKey& a, const CurveKey& b) {
  const float dt = b.time - a.time;
  return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}
}  // namespace

void Curve::Prepare() {
  const size_t n = keys_.size();
  segments_.assign(n > 1 ? n - 1 : 0, Segment{});
  if (n < 2) return;
  // The slope a key shows on its left and right side when the designer gave none.
  auto autoSlope = [&](size_t i) -> float {
    if (i == 0) return Chord(keys_[0], keys_[1]);
    if (i == n - 1) return Chord(keys_[n - 2], keys_[n - 1]);
    const float left = Chord(keys_[i - 1], keys_[i]);
    const float right = Chord(keys_[i], keys_[i + 1]);
    // Flat at a peak, a dip or a plateau's edge: no overshoot past the key.
    if (left == 0 || right == 0 || (left > 0) != (right > 0)) return 0.0f;
    return Chord(keys_[i - 1], keys_[i + 1]);
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    Segment& s = segments_[i];
    s.outSlope = keys_[i].outTangent.value_or(autoSlope(i));
    s.inSlope = keys_[i + 1].inTangent.value_or(autoSlope(i + 1));
    const float chord = Chord(keys_[i], keys_[i + 1]);
    s.straight = s.outSlope == chord && s.inSlope == chord;
  }
}

float Curve::Evaluate(float x) const {
  if (keys_.empty()) return 0.0f;
  if (!(x > keys_.front().time)) return keys_.front().value;  // NaN lands here too
  if (x >= keys_.back().time) return keys_.back().value;
  // First key strictly after x; its predecessor is at or before x, so dt > 0.
  const auto it =
      std::upper_bound(keys_.begin(), keys_.end(), x, [](float v, const CurveKey& k) { return v < k.time; });
  const size_t k = size_t(it - keys_.begin());
  const CurveKey& a = keys_[k - 1];
  const CurveKey& b = keys_[k];
  const Segment& seg = segments_[k - 1];
  const float dt = b.time - a.time;
  const float s = (x - a.time) / dt;
  if (seg.straight) return a.value + (b.value - a.value) * s;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * seg.outSlope + h01 * b.value + h11 * dt * seg.inSlope;
}

namespace {
bool ParseKey(const nlohmann::json& j, CurveKey& out) {
  CurveKey k;
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 4) return false;
    if (!qs::ParseJson(j[0], k.time) || !qs::ParseJson(j[1], k.value)) return false;
    if (j.size() == 4) {
      float in = 0, outSlope = 0;
      if (!qs::ParseJson(j[2], in) || !qs::ParseJson(j[3], outSlope)) return false;
      k.inTangent = in;
      k.outTangent = outSlope;
    }
  } else if (j.is_object()) {
    bool hasTime = false, hasValue = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
      float v = 0;
      if (!qs::ParseJson(it.value(), v)) return false;
      if (it.key() == "time") {
        k.time = v;
        hasTime = true;
      } else if (it.key() == "value") {
        k.value = v;
        hasValue = true;
      } else if (it.key() == "inTangent") {
        k.inTangent = v;
      } else if (it.key() == "outTangent") {
        k.outTangent = v;
      } else {
        return false;
      }
    }
    if (!hasTime || !hasValue) return false;
  } else {
    return false;
  }
  out = k;
  return true;
}
}  // namespace

bool ParseJson(const nlohmann::json& j, Curve& out) {
  const nlohmann::json* list = &j;
  if (j.is_object()) {
    if (j.size() != 1 || !j.contains("keys")) return false;
    list = &*j.find("keys");
  }
  if (!list->is_array()) return false;
  std::vector<CurveKey> keys;
  keys.reserve(list->size());
  for (const auto& e : *list) {
    CurveKey k;
    if (!ParseKey(e, k)) return false;
    keys.push_back(k);
  }
  out = Curve(std::move(keys));
  return true;
}

}  // namespace qs::game
