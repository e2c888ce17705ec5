#pragma once
// The one seedable random generator, so that a headless run with a seed repeats exactly.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // [min, max); min when the range is empty.
  static int Range(int min, int max);
  // [min, max], both ends included.
  static float Range(float min, float max);
  static float Value() { return Range(0.0f, 1.0f); }
  // A fresh 128-bit key.
  static std::array<uint64_t, 2> NewKey();
  static std::string NewKeyString();
  static uint64_t Next();
};

}  // namespace engine
