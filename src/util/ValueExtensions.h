#pragma once
// Helpers over plain values: floats, paths and sequences.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "util/EnumNames.h"

namespace EnumExtension {
// A member by its name (exact case) or by its number; false, leaving `out` alone, for anything
// else, a number that is no member included.
template <typename E>
requires std::is_enum_v<E>
bool TryParse(std::string_view text, E& out) {
  for (size_t i = 0; i < util::kEnumNames<E>.size(); ++i) {
    if (util::kEnumNames<E>[i] != text) continue;
    out = static_cast<E>(i);
    return true;
  }
  if (text.empty() || text.size() > 3) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value >= util::kEnumCount<E>) return false;
  out = static_cast<E>(value);
  return true;
}
}  // namespace EnumExtension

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
