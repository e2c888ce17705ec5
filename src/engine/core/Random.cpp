#include "engine/core/Random.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64: fast, good quality, state fits in four words.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

RandomStream& Random::Stream() {
  if (World* world = World::Current()) return world->GetRandom();
  static RandomStream detached;
  return detached;
}

void RandomStream::Seed(uint64_t seed) {
  for (auto& s : state_) s = SplitMix(seed);
}

uint64_t RandomStream::Next() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int RandomStream::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float RandomStream::Range(float min, float max) {
  // 24 random bits over [0, 2^24 - 1] give a value in [0, 1] with both ends reachable.
  const float u = static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
  // Rounding can land an ulp past the far end; the range promises both ends and nothing beyond.
  return std::clamp(min + (max - min) * u, std::min(min, max), std::max(min, max));
}

std::array<uint64_t, 2> RandomStream::NewKey() {
  return {Next(), Next()};
}

std::string RandomStream::NewKeyString() {
  const auto k = NewKey();
  return fmt::format("{:016x}{:016x}", k[0], k[1]);
}

}  // namespace engine
