/*
 * Parses a format into a minimum digit count and zero-pads the number to it, falling back to plain
 * decimal when the format is not understood.
 */
#include "motion/NumberFormat.h"

#include <cstdlib>

namespace {
std::string Padded(int value, int minDigits) {
  // Widened first, since the magnitude of INT_MIN does not fit an int.
  const long long magnitude = std::llabs(static_cast<long long>(value));
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
  // The sign is not counted as a digit: -5 with "D3" gives "-005".
  return value < 0 ? "-" + digits : digits;
}
}  // namespace

std::string FormatWholeNumber(int value, std::string_view format) {
  if (!format.empty() && (format[0] == 'D' || format[0] == 'd')) {
    int width = 0;
    for (char c : format.substr(1)) {
      if (c < '0' || c > '9') return std::to_string(value);
      width = width * 10 + (c - '0');
      if (width > 64) width = 64;  // a runaway pad is a typo, not a request
    }
    return Padded(value, width);
  }
  // Only the zeros set the width, so "#00" writes 7 as "07".
  int zeros = 0;
  bool pattern = !format.empty();
  for (char c : format) {
    if (c == '0') {
      ++zeros;
    } else if (c != '#') {
      pattern = false;
    }
  }
  return pattern ? Padded(value, zeros) : std::to_string(value);
}
