#pragma once
// How long an authored curve runs: the one query the motions use for a curve's duration.
#include "engine/anim/EaseCurve.h"

struct EaseCurveExtension {
  // 0 without keys; otherwise the time of the last key.
  static float EndTime(const engine::EaseCurve& curve) { return curve.EndTime(); }
};
