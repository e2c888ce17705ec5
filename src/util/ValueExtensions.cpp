/*
 * Cuts a path's extension out of the path and picks the value nearest to a target from below; both
 * functions work from their arguments alone.
 */
#include "util/ValueExtensions.h"

#include <cstdlib>

namespace PathExtension {

std::string GetPathWithOutExtension(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  // In "a.b/c" the dot at 1 lies before nameStart 4, so it belongs to a folder.
  const size_t dot = path.find_last_of('.');
  // A name that ends in a bare dot has no extension; "." alone would match every dot.
  if (dot == std::string_view::npos || dot < nameStart || dot + 1 == path.size())
    return std::string(path);
  const std::string extension(path.substr(dot));
  std::string out(path);
  for (size_t at = out.find(extension); at != std::string::npos; at = out.find(extension, at))
    out.erase(at, extension.size());
  return out;
}

}  // namespace PathExtension

namespace SequenceExtension {

std::optional<int> NearestLess(const std::vector<int>& self, int target) {
  std::optional<int> best;
  long long bestDistance = 0;
  for (int v : self) {
    if (v > target) continue;
    // Widened before subtracting: target 2147483647 with v -1 gives 2147483648, which int cannot
    // hold.
    const long long distance = static_cast<long long>(target) - v;
    if (!best || distance < bestDistance) {
      best = v;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace SequenceExtension
