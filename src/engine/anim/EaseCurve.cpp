/*
 * Evaluates a curve through keys sorted by time, as cubic Hermite segments shaped by each key's
 * tangents. The constructor and AddKey keep the keys in order, which the binary search in Evaluate
 * depends on; the factories and FromJson build through that same constructor. Outside the keys the
 * curve holds its end values.
 */
#include "engine/anim/EaseCurve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
bool KeyBefore(const EaseKey& a, const EaseKey& b) {
  return a.time < b.time;
}
}  // namespace

EaseCurve::EaseCurve(std::vector<EaseKey> keys) : keys_(std::move(keys)) {
  // Stable, so that keys sharing a time keep the order given. Between the ends, such a pair makes
  // a jump, and from that time on the later key counts.
  std::stable_sort(keys_.begin(), keys_.end(), KeyBefore);
}

EaseCurve EaseCurve::Constant(float t0, float t1, float v) {
  return EaseCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

EaseCurve EaseCurve::Linear(float t0, float v0, float t1, float v1) {
  const float dt = t1 - t0;
  // Two keys at the same time have no slope, so 0 avoids the division.
  const float slope = dt != 0 ? (v1 - v0) / dt : 0.0f;
  return EaseCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

// Flat tangents at both ends give a slow start and stop: from 0 to 10, a quarter of the way
// through the value is only 1.5625, and halfway it is 5.
EaseCurve EaseCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return EaseCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

namespace {
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}
bool ReadNumber(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  // Infinity passes here because tangents may use it; the caller tests time and value separately.
  return !std::isnan(out);
}
}  // namespace

// Takes keys as [time, value], as [time, value, in, out] or as objects with optional tangents, in
// any time order. The first bad key fails the whole curve and leaves `out` untouched.
bool EaseCurve::FromJson(const nlohmann::json& j, EaseCurve& out, std::string* error) {
  if (!j.is_array()) return Fail(error, "curve is not an array of keys");
  std::vector<EaseKey> keys;
  keys.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& k = j[i];
    EaseKey key;
    bool ok = true;
    if (k.is_array()) {
      ok = (k.size() == 2 || k.size() == 4) && ReadNumber(k[0], key.time) &&
           ReadNumber(k[1], key.value) &&
           (k.size() == 2 || (ReadNumber(k[2], key.inTangent) && ReadNumber(k[3], key.outTangent)));
    } else if (k.is_object()) {
      ok = k.contains("time") && k.contains("value") && ReadNumber(k["time"], key.time) &&
           ReadNumber(k["value"], key.value);
      if (ok && k.contains("inTangent")) ok = ReadNumber(k["inTangent"], key.inTangent);
      if (ok && k.contains("outTangent")) ok = ReadNumber(k["outTangent"], key.outTangent);
    } else {
      ok = false;
    }
    // Times and values must be finite; only tangents may be infinite (stepped keys).
    if (ok && (!std::isfinite(key.time) || !std::isfinite(key.value))) ok = false;
    if (!ok) return Fail(error, "curve key " + std::to_string(i) + " is malformed");
    keys.push_back(key);
  }
  out = EaseCurve(std::move(keys));
  return true;
}

nlohmann::json EaseCurve::ToJson() const {
  nlohmann::json j = nlohmann::json::array();
  for (const EaseKey& k : keys_) j.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return j;
}

int EaseCurve::AddKey(const EaseKey& key) {
  // Lands after existing keys of the same time, as the constructor would place it. Indices of
  // later keys move up by one.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key, KeyBefore);
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

float EaseCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // NaN would fail both range tests below and send the search to the end, where there is no key to
  // read.
  if (std::isnan(t)) return keys_.front().value;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;

  // First key strictly after t; the segment is [hi-1, hi].
  const EaseKey probe{t, 0, 0, 0};
  // The range tests above put t strictly between the first and last key, so both neighbours exist.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), probe, KeyBefore);
  const EaseKey& a = *(hi - 1);
  const EaseKey& b = *hi;
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;

  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Stepped keys (infinite tangents) hold the left value until the next key.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  // Tangents are slopes per unit of time, hence the factor dt. Infinite ones must be handled
  // before this: at s = 0 they would be multiplied by 0 and give NaN.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
