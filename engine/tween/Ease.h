#pragma once
// Easing curves: a pure table of functions from normalised time to progress.
// Every curve maps 0 to 0 and 1 to 1 exactly; in between, back and elastic
// curves overshoot. Scene files name curves as "in-out-sine" or "InOutSine".

#include <cstdint>
#include <optional>
#include <string_view>

namespace qs {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The overshoot of the back curves.
inline constexpr float kBackOvershoot = 1.70158f;

// A custom curve; like the built-in ones it should map 0 to 0 and 1 to 1.
using EaseFunction = float (*)(float);

// The curve at t in (0, 1), for any ease (Evaluate's out-of-line part).
float EvaluateCurve(Ease ease, float t);

// t is clamped to [0, 1]; Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1 exactly.
// Every tween step calls it: the default curve (out-quad) and the line are
// worked out here, inline, the same to the bit as the others' table would.
inline float Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also maps NaN to 0
  if (t >= 1.0f) return 1.0f;
  if (ease == Ease::OutQuad) {
    const float u = 1.0f - t;
    return 1.0f - u * u;
  }
  if (ease == Ease::Linear) return t;
  return EvaluateCurve(ease, t);
}

// The curve without overshoot or bounce that goes the same way: back,
// elastic and bounce become the quad curve of their direction; every other
// curve is itself.
Ease CalmEase(Ease ease);

// Accepts the kebab-case names ("linear", "in-quad", "out-back", "in-out-sine")
// and the PascalCase ones ("OutBack", "InOutSine"), case-insensitively.
// Anything else gives nullopt.
std::optional<Ease> ParseEase(std::string_view name);

// The kebab-case name ("in-out-sine").
std::string_view EaseName(Ease ease);

}  // namespace qs
