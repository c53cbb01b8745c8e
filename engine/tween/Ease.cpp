#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace qs {
namespace {

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Pow(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

float Curve(Ease e, float t) {
  constexpr float c1 = kBackOvershoot;
  constexpr float c2 = c1 * 1.525f;
  constexpr float c3 = c1 + 1.0f;
  constexpr float c4 = 2.0f * kPi / 3.0f;
  constexpr float c5 = 2.0f * kPi / 4.5f;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
      const float u = 2.0f * t;
      if (t < 0.5f) return u * u * ((c2 + 1.0f) * u - c2) * 0.5f;
      const float v = u - 2.0f;
      return (v * v * ((c2 + 1.0f) * v + c2) + 2.0f) * 0.5f;
    }
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c4);
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) * 0.5f
                      : (std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) * 0.5f + 1.0f;
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  return t;
}

constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",       "in-sine",    "out-sine",    "in-out-sine",    "in-quad",   "out-quad",
    "in-out-quad",  "in-cubic",   "out-cubic",   "in-out-cubic",   "in-quart",  "out-quart",
    "in-out-quart", "in-quint",   "out-quint",   "in-out-quint",   "in-expo",   "out-expo",
    "in-out-expo",  "in-circ",    "out-circ",    "in-out-circ",    "in-back",   "out-back",
    "in-out-back",  "in-elastic", "out-elastic", "in-out-elastic", "in-bounce", "out-bounce",
    "in-out-bounce"};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares a kebab-case table name with user text written either as kebab case
// ("in-out-sine") or PascalCase ("InOutSine"): dashes in the table name may be
// matched by a dash in the text or by nothing, letters match case-insensitively.
bool NameMatches(std::string_view table, std::string_view text) {
  size_t i = 0, j = 0;
  bool pascal = text.find('-') == std::string_view::npos;
  while (i < table.size() && j < text.size()) {
    if (table[i] == '-') {
      ++i;
      if (!pascal) {
        if (text[j] != '-') return false;
        ++j;
      }
      continue;
    }
    if (table[i] != Lower(text[j])) return false;
    ++i;
    ++j;
  }
  return i == table.size() && j == text.size();
}

}  // namespace

float EvaluateCurve(Ease ease, float t) { return Curve(ease, t); }

std::optional<Ease> ParseEase(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (int i = 0; i < kEaseCount; ++i)
    if (NameMatches(kNames[i], name)) return static_cast<Ease>(i);
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  return (i >= 0 && i < kEaseCount) ? kNames[i] : std::string_view{};
}

Ease CalmEase(Ease e) {
  switch (e) {
    case Ease::InBack:
    case Ease::InElastic:
    case Ease::InBounce:
      return Ease::InQuad;
    case Ease::OutBack:
    case Ease::OutElastic:
    case Ease::OutBounce:
      return Ease::OutQuad;
    case Ease::InOutBack:
    case Ease::InOutElastic:
    case Ease::InOutBounce:
      return Ease::InOutQuad;
    default:
      return e;
  }
}

}  // namespace qs
