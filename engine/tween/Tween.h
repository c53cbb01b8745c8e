#pragma once
// Tweens: timed interpolation of values, with easing, delays, loops, callbacks,
// sequences, ids and targets. A TweenManager owns every tween it creates (the
// engine keeps one per world and advances it once per frame); Tween and
// Sequence are small value handles into its pool. A handle whose tween has
// ended is harmlessly invalid: queries return false or 0 and setters do nothing.
//
//   Tween t = mgr.To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.4f)
//                 .SetEase(Ease::InQuad)
//                 .OnComplete([&] { Hide(); });
//
// docs/tweens.md describes the timing and callback rules.

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
