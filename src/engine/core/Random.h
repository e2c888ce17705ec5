#pragma once
// Seedable random numbers, so that a headless run with a seed repeats exactly. Each world keeps
// its own stream (World::GetRandom); the class-wide calls draw from the world that is current, or
// from the process's own stream when no world is (tools, tests without one).
#include <array>
#include <cstdint>
#include <string>

namespace engine {

class RandomStream {
 public:
  static constexpr uint64_t kDefaultSeed = 12345;
  explicit RandomStream(uint64_t seed = kDefaultSeed) { Seed(seed); }

  void Seed(uint64_t seed);
  // [min, max); min when the range is empty.
  int Range(int min, int max);
  // [min, max], both ends included.
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }
  // A fresh 128-bit key.
  std::array<uint64_t, 2> NewKey();
  std::string NewKeyString();
  uint64_t Next();

 private:
  uint64_t state_[4];
};

class Random {
 public:
  static void Seed(uint64_t seed) { Stream().Seed(seed); }
  static int Range(int min, int max) { return Stream().Range(min, max); }
  static float Range(float min, float max) { return Stream().Range(min, max); }
  static float Value() { return Stream().Value(); }
  static std::array<uint64_t, 2> NewKey() { return Stream().NewKey(); }
  static std::string NewKeyString() { return Stream().NewKeyString(); }
  static uint64_t Next() { return Stream().Next(); }
  // The current world's stream, or the process's when no world is current.
  static RandomStream& Stream();
};

}  // namespace engine
