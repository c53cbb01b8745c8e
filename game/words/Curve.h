#pragma once
// A designer-set function of one number: keys (x, y) joined by smooth cubic
// segments, held at the first key's value before it and at the last key's
// value after it. Growth speeds that follow the board's size are curves over
// the number of unlocked cells.
//
// Each key may carry its own slopes (in and out); a key without them gets a
// smooth one from its neighbours, flat at a local peak or dip so the curve
// never swings past a key there. With two keys and no slopes the curve is the
// straight line through them, evaluated exactly as a line.
//
// Scene form: [[x, y], [x, y, inSlope, outSlope], {"time": x, "value": y,
// "inTangent": s, "outTangent": s}, ...], or the same array under "keys".

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace qs::game {

struct CurveKey {
  float time = 0;
  float value = 0;
  std::optional<float> inTangent;
  std::optional<float> outTangent;
};

class Curve {
 public:
  // No keys: evaluates to 0 everywhere.
  Curve() = default;
  // Keys in any order; equal times keep their given order (a step).
  explicit Curve(std::vector<CurveKey> keys);
  static Curve Linear(float time0, float value0, float time1, float value1);

  float Evaluate(float x) const;

  const std::vector<CurveKey>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }

 private:
  struct Segment {
    float outSlope = 0;  // of the left key
    float inSlope = 0;   // of the right key
    bool straight = false;
  };
  void Prepare();

  std::vector<CurveKey> keys_;
  std::vector<Segment> segments_;  // segments_[i] joins keys_[i] and keys_[i + 1]
};

// For scene fields; false (and out untouched) for anything that is not a list
// of finite keys.
bool ParseJson(const nlohmann::json& j, Curve& out);

}  // namespace qs::game
