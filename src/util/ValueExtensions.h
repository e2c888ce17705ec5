#pragma once
// Helpers over plain values: floats, paths and sequences.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"

namespace FloatExtensions {
inline bool SafeEquals(float self, float value, float threshold) {
  return std::fabs(self - value) <= threshold;
}
}  // namespace FloatExtensions

namespace PathExtension {
// Removes every occurrence of the path's extension (dot included): "folder.txt/a.txt" gives
// "folder/a". A path without an extension comes back unchanged.
std::string GetPathWithOutExtension(std::string_view path);
}  // namespace PathExtension

namespace SequenceExtension {
// Among the elements <= target, the first at the smallest distance; none when no element is.
std::optional<int> NearestLess(const std::vector<int>& self, int target);
}  // namespace SequenceExtension

namespace QueryExtensions {
// An element at a random index from the game's generator, or null for an empty sequence.
template <typename T>
const T* RandomAt(const std::vector<T>& self) {
  if (self.empty()) return nullptr;
  return &self[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(self.size())))];
}
// The elements matching `predicate` when `condition` holds, else all of them.
template <typename T, typename Predicate>
std::vector<T> WhereIf(const std::vector<T>& self, bool condition, Predicate predicate) {
  if (!condition) return self;
  std::vector<T> out;
  for (const T& v : self)
    if (predicate(v)) out.push_back(v);
  return out;
}
}  // namespace QueryExtensions
