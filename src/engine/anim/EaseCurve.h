#pragma once
// A keyframed float curve: cubic Hermite between keys, held at the end values outside them.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct EaseKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key (value per second)
  float outTangent = 0;  // slope leaving the key
};

class EaseCurve {
 public:
  EaseCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit EaseCurve(std::vector<EaseKey> keys);

  // Flat curve from t0 to t1 at v.
  static EaseCurve Constant(float t0, float t1, float v);
  // Straight line from (t0, v0) to (t1, v1).
  static EaseCurve Linear(float t0, float v0, float t1, float v1);
  // Smooth start and stop: zero slope at both ends.
  static EaseCurve EaseInOut(float t0, float v0, float t1, float v1);

  // Authored curves in assets: an array of keys, each [time, value], [time, value, in, out] or
  // {"time", "value", "inTangent", "outTangent"} (missing tangents are 0). On bad input returns
  // false, leaves `out` unchanged and says why in `error`.
  static bool FromJson(const nlohmann::json& j, EaseCurve& out, std::string* error = nullptr);
  // Array of [time, value, in, out].
  nlohmann::json ToJson() const;

  // Inserts a key at its place by time (after any key with the same time); returns its index.
  int AddKey(const EaseKey& key);
  int AddKey(float time, float value, float inTangent = 0, float outTangent = 0) {
    return AddKey(EaseKey{time, value, inTangent, outTangent});
  }
  void Clear() { keys_.clear(); }

  // 0 for an empty curve; the first/last key's value before/after the keys.
  float Evaluate(float t) const;

  const std::vector<EaseKey>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }
  bool Empty() const { return keys_.empty(); }
  // Time of the last key (0 when empty).
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }

 private:
  std::vector<EaseKey> keys_;
};

}  // namespace engine
