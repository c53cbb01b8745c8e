#pragma once
// Shortcuts for tweening an object's transform or colour. The object type only
// needs the accessors below (the engine's GameObject has them); every shortcut
// targets the object (key &obj, so KillTarget(&obj) stops it) and is bound to
// obj.Life(), so a tween whose object died is dropped without touching it.
//
//   tween::Scale(mgr, card, 0.0f, 0.25f).SetEase(Ease::InBack);
//   tween::ShakePosition(mgr, stack, 0.35f, {0.4f, 0.4f, 0}, 20).SetId("StackShake");

#include <concepts>
#include <memory>
#include <span>

#include "engine/tween/Tween.h"

namespace qs::tween {

template <class T>
concept Living = requires(const T& c) {
  { c.Life() } -> std::convertible_to<std::weak_ptr<const void>>;
};

template <class T>
concept Transformable = Living<T> && requires(T& t, const T& c, Vec3 v) {
  { c.LocalPosition() } -> std::convertible_to<Vec3>;
  { c.Position() } -> std::convertible_to<Vec3>;
  { c.LocalScale() } -> std::convertible_to<Vec3>;
  { c.LocalEulerAngles() } -> std::convertible_to<Vec3>;
  { c.EulerAngles() } -> std::convertible_to<Vec3>;
  t.SetLocalPosition(v);
  t.SetPosition(v);
  t.SetLocalScale(v);
  t.SetLocalEulerAngles(v);
  t.SetEulerAngles(v);
};

template <class T>
concept Colored = Living<T> && requires(T& t, const T& c, Color col) {
  { c.GetColor() } -> std::convertible_to<Color>;
  t.SetColor(col);
};

template <Living T>
Tween Bind(Tween t, T& obj) {
  return t.SetTarget(&obj, obj.Life());
}

// ---- Position -----------------------------------------------------------------
template <Transformable T>
Tween Move(TweenManager& m, T& obj, Vec3 to, float duration) {
  T* o = &obj;
  return Bind(m.To([o] { return o->Position(); }, [o](Vec3 v) { o->SetPosition(v); }, to, duration), obj);
}
template <Transformable T>
Tween MoveLocal(TweenManager& m, T& obj, Vec3 to, float duration) {
  T* o = &obj;
  return Bind(m.To([o] { return o->LocalPosition(); }, [o](Vec3 v) { o->SetLocalPosition(v); }, to, duration),
              obj);
}
// One axis only; the other axes stay free for other tweens.
template <Transformable T>
Tween MoveX(TweenManager& m, T& obj, float to, float duration) {
  T* o = &obj;
  return Bind(m.To([o] { return o->Position().x; },
                   [o](float x) {
                     Vec3 p = o->Position();
                     p.x = x;
                     o->SetPosition(p);
                   },
                   to, duration),
              obj);
}
template <Transformable T>
Tween MoveY(TweenManager& m, T& obj, float to, float duration) {
  T* o = &obj;
  return Bind(m.To([o] { return o->Position().y; },
                   [o](float y) {
                     Vec3 p = o->Position();
                     p.y = y;
                     o->SetPosition(p);
                   },
                   to, duration),
              obj);
}
template <Transformable T>
Tween MoveLocalX(TweenManager& m, T& obj, float to, float duration) {
  T* o = &obj;
  return Bind(m.To([o] { return o->LocalPosition().x; },
                   [o](float x) {
                     Vec3 p = o->LocalPosition();
                     p.x = x;
                     o->SetLocalPosition(p);
                   },
                   to, duration),
              obj);
}
template <Transformable T>
Tween MoveLocalY(TweenManager& m, T& obj, float to, float duration) {
  T* o = &obj;
  return Bind(m.To([o] { return o->LocalPosition().y; },
                   [o](float y) {
                     Vec3 p = o->LocalPosition();
                     p.y = y;
                     o->SetLocalPosition(p);
                   },
                   to, duration),
              obj);
}

// ---- Scale and rotation ----------------------------------------------------------
template <Transformable T>
Tween Scale(TweenManager& m, T& obj, Vec3 to, float duration) {
  T* o = &obj;
  return Bind(m.To([o] { return o->LocalScale(); }, [o](Vec3 v) { o->SetLocalScale(v); }, to, duration), obj);
}
template <Transformable T>
Tween Scale(TweenManager& m, T& obj, float uniform, float duration) {
  return Scale(m, obj, Vec3{uniform, uniform, uniform}, duration);
}
// Euler angles in degrees, interpolated as plain numbers: 0 to 360 is a full
// turn, not the shortest way.
template <Transformable T>
Tween Rotate(TweenManager& m, T& obj, Vec3 eulerTo, float duration) {
  T* o = &obj;
  return Bind(
      m.To([o] { return o->EulerAngles(); }, [o](Vec3 v) { o->SetEulerAngles(v); }, eulerTo, duration), obj);
}
template <Transformable T>
Tween RotateLocal(TweenManager& m, T& obj, Vec3 eulerTo, float duration) {
  T* o = &obj;
  return Bind(m.To([o] { return o->LocalEulerAngles(); }, [o](Vec3 v) { o->SetLocalEulerAngles(v); }, eulerTo,
                   duration),
              obj);
}

// ---- Colour ---------------------------------------------------------------------------
template <Colored T>
Tween ColorTo(TweenManager& m, T& obj, Color to, float duration) {
  T* o = &obj;
  return Bind(m.To([o] { return o->GetColor(); }, [o](Color c) { o->SetColor(c); }, to, duration), obj);
}
// Alpha only: the colour's other channels are read back at every step.
template <Colored T>
Tween Fade(TweenManager& m, T& obj, float alpha, float duration) {
  T* o = &obj;
  return Bind(m.To([o] { return o->GetColor().a; }, [o](float a) { o->SetColor(o->GetColor().WithAlpha(a)); },
                   alpha, duration),
              obj);
}

// ---- Punch and shake (local position, local scale, local rotation) ------------------
template <Transformable T>
Tween PunchPosition(TweenManager& m, T& obj, Vec3 strength, float duration, int vibrato = 10,
                    float elasticity = 1) {
  T* o = &obj;
  return Bind(m.Punch([o] { return o->LocalPosition(); }, [o](Vec3 v) { o->SetLocalPosition(v); }, strength,
                      duration, vibrato, elasticity),
              obj);
}
template <Transformable T>
Tween PunchScale(TweenManager& m, T& obj, Vec3 strength, float duration, int vibrato = 10,
                 float elasticity = 1) {
  T* o = &obj;
  return Bind(m.Punch([o] { return o->LocalScale(); }, [o](Vec3 v) { o->SetLocalScale(v); }, strength,
                      duration, vibrato, elasticity),
              obj);
}
template <Transformable T>
Tween PunchRotation(TweenManager& m, T& obj, Vec3 strength, float duration, int vibrato = 10,
                    float elasticity = 1) {
  T* o = &obj;
  return Bind(m.Punch([o] { return o->LocalEulerAngles(); }, [o](Vec3 v) { o->SetLocalEulerAngles(v); },
                      strength, duration, vibrato, elasticity),
              obj);
}
template <Transformable T>
Tween ShakePosition(TweenManager& m, T& obj, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true) {
  T* o = &obj;
  return Bind(m.Shake([o] { return o->LocalPosition(); }, [o](Vec3 v) { o->SetLocalPosition(v); }, duration,
                      strength, vibrato, randomness, fadeOut),
              obj);
}
template <Transformable T>
Tween ShakeRotation(TweenManager& m, T& obj, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true) {
  T* o = &obj;
  return Bind(m.Shake([o] { return o->LocalEulerAngles(); }, [o](Vec3 v) { o->SetLocalEulerAngles(v); },
                      duration, strength, vibrato, randomness, fadeOut),
              obj);
}
template <Transformable T>
Tween ShakeScale(TweenManager& m, T& obj, float duration, Vec3 strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true) {
  T* o = &obj;
  return Bind(m.Shake([o] { return o->LocalScale(); }, [o](Vec3 v) { o->SetLocalScale(v); }, duration,
                      strength, vibrato, randomness, fadeOut),
              obj);
}

// ---- Paths -------------------------------------------------------------------------------
// From the current world (or local) position through every point in turn.
template <Transformable T>
Tween Path(TweenManager& m, T& obj, std::span<const Vec3> points, float duration, int subdivisions = 10) {
  T* o = &obj;
  return Bind(m.Path([o] { return o->Position(); }, [o](Vec3 v) { o->SetPosition(v); }, points, duration,
                     subdivisions),
              obj);
}
template <Transformable T>
Tween PathLocal(TweenManager& m, T& obj, std::span<const Vec3> points, float duration,
                int subdivisions = 10) {
  T* o = &obj;
  return Bind(m.Path([o] { return o->LocalPosition(); }, [o](Vec3 v) { o->SetLocalPosition(v); }, points,
                     duration, subdivisions),
              obj);
}

}  // namespace qs::tween
