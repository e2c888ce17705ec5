#include "motion/ScalePunch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {
constexpr float kPi = 3.14159265f;
}

float ScalePunch::Magnification(float from, float bump, float elapsed, float time) {
  if (!(time > 0) || elapsed >= time) return 1.0f;
  const float u = std::clamp(elapsed / time, 0.0f, 1.0f);
  // A damped spring that ends exactly at rest (cos is 0 at u = 1), and a half-sine swell.
  const float spring = std::exp(-3.0f * u) * std::cos(2.5f * kPi * u);
  return 1.0f + (from - 1.0f) * spring + bump * std::sin(kPi * u);
}

void ScalePunch::Awake() {
  rest_ = GetTransform().LocalScale();
}

void ScalePunch::Punch(float from, float bump) {
  // A punch during a punch carries on from the size now, so the model never jumps.
  const float now = playing_ ? Magnification(from_, bump_, elapsed_, m_Time) : 1.0f;
  from_ = now * from;
  bump_ = bump;
  elapsed_ = 0;
  playing_ = true;
}

void ScalePunch::Update() {
  if (!playing_) return;
  elapsed_ += GetWorld().GetTime().DeltaTime();
  if (elapsed_ >= m_Time) playing_ = false;
  GetTransform().SetLocalScale(rest_ * Magnification(from_, bump_, elapsed_, m_Time));
}
