/*
 * Reads the four edge insets strictly in order with std::from_chars, so a space, a plus sign, a
 * fraction or a missing number rejects the whole string.
 */
#include "engine/ui/ScreenSafeArea.h"

#include <charconv>

namespace engine {

std::optional<ScreenSafeArea::Insets> ScreenSafeArea::ParseInsets(std::string_view text) {
  int values[4] = {};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return std::nullopt;
      ++p;
    }
    const auto [next, ec] = std::from_chars(p, end, values[i]);
    // A screen edge is never a million pixels deep; a typo is.
    if (ec != std::errc() || next == p || values[i] < 0 || values[i] > 100000) return std::nullopt;
    p = next;
  }
  // Leftover text fails here: "1,2,3,4,5" parses four numbers and stops at the last comma.
  if (p != end) return std::nullopt;
  return Insets{static_cast<float>(values[0]), static_cast<float>(values[1]),
                static_cast<float>(values[2]), static_cast<float>(values[3])};
}

}  // namespace engine
