/*
 * Records a race as evenly spaced samples, plays it back by time and turns it to and from bytes.
 * Begin comes before Add, and At divides by the sample interval that Begin or Decode set. Encode
 * and Decode go through the same fields in the same order, so a change to one needs the matching
 * change in the other. Decode gives out a run only after its checks on the header, the size and
 * each sample have passed.
 */
#include "records/GhostRun.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <fmt/format.h>

namespace {
constexpr char kMagic[4] = {'S', 'R', 'G', 'H'};
constexpr uint16_t kVersion = 1;
// Far beyond any course, well inside float precision.
constexpr float kMaxCoordinate = 100000;
constexpr float kMaxScale = 1000;
constexpr int kMaxLevel = 65535;

// Low byte first, whatever the machine's own order: 0x1234 goes out as 34 12.
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutF32(std::string& out, float v) {
  PutU32(out, std::bit_cast<uint32_t>(v));
}
// The clamp matters because a normalised component can round to just over 1, which could push the
// product past what 16 bits hold. 0.5 gives 16383.5, which lround takes away from zero to 16384.
int16_t Quantise(float v) {
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Checks no bounds itself: Decode compares the sizes before it reads, first for the header and
// then for the samples.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  uint16_t U16() {
    // Unsigned, since a plain char of 0x80 or more can be negative and would fill the high bits.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
    at_ += 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
  }
  uint32_t U32() {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
    at_ += 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
  float F32() { return std::bit_cast<float>(U32()); }
  int16_t I16() { return static_cast<int16_t>(U16()); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

bool Finite(const engine::Vec3& v, float limit) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
         std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
}
}  // namespace

void GhostRun::Begin(int stage, float sampleSeconds) {
  samples_.reserve(kMaxSamples);
  samples_.clear();
  stage_ = stage;
  sampleSeconds_ = sampleSeconds;
  raceSeconds_ = 0;
}

bool GhostRun::Add(const GhostSample& sample) {
  if (samples_.size() >= kMaxSamples) return false;
  samples_.push_back(sample);
  return true;
}

GhostSample GhostRun::At(float seconds) const {
  const float position = seconds / sampleSeconds_;
  // Negated so that a NaN position also ends here and never reaches the cast to an index.
  if (!(position > 0)) return samples_.front();
  const size_t last = samples_.size() - 1;
  // With a single sample, last is 0 and whatever is left returns here. Below this line index + 1
  // is a valid sample.
  if (position >= static_cast<float>(last)) return samples_.back();
  const auto index = static_cast<size_t>(position);
  // At 0.04 s a sample, 0.05 s is position 1.25: index 1, a quarter of the way to sample 2.
  const float t = position - static_cast<float>(index);
  const GhostSample& a = samples_[index];
  const GhostSample& b = samples_[index + 1];
  GhostSample s;
  s.position = glm::mix(a.position, b.position, t);
  s.rotation = glm::slerp(a.rotation, b.rotation, t);
  s.scale = a.scale + (b.scale - a.scale) * t;
  s.level = a.level;
  return s;
}

std::string GhostRun::Encode() const {
  std::string out;
  out.reserve(kHeaderBytes + samples_.size() * kSampleBytes);
  out.append(kMagic, sizeof kMagic);
  PutU16(out, kVersion);
  // Clamped because the cast alone would wrap: 65536 would be written as stage 0.
  PutU16(out, static_cast<uint16_t>(std::clamp(stage_, 0, 65535)));
  PutF32(out, sampleSeconds_);
  PutF32(out, raceSeconds_);
  PutU32(out, static_cast<uint32_t>(samples_.size()));
  for (const GhostSample& s : samples_) {
    PutF32(out, s.position.x);
    PutF32(out, s.position.y);
    PutF32(out, s.position.z);
    const engine::Quat q = glm::normalize(s.rotation);
    for (float c : {q.x, q.y, q.z, q.w}) PutU16(out, static_cast<uint16_t>(Quantise(c)));
    PutF32(out, s.scale);
    PutU16(out, static_cast<uint16_t>(std::clamp(s.level, 0, kMaxLevel)));
  }
  return out;
}

std::optional<GhostRun> GhostRun::Decode(std::string_view bytes, int stage, std::string& fault) {
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    fault = "not a ghost file";
    return std::nullopt;
  }
  Reader in(bytes.substr(sizeof kMagic));
  if (const uint16_t version = in.U16(); version != kVersion) {
    fault = fmt::format("ghost file version {} is not {}", version, kVersion);
    return std::nullopt;
  }
  if (const uint16_t fileStage = in.U16(); fileStage != stage) {
    fault = fmt::format("the ghost of stage {}, not {}", fileStage, stage);
    return std::nullopt;
  }
  GhostRun run;
  run.stage_ = stage;
  run.sampleSeconds_ = in.F32();
  run.raceSeconds_ = in.F32();
  const uint32_t count = in.U32();
  // Negated so that NaN fails too. The lower bound also keeps At from dividing by zero.
  if (!(run.sampleSeconds_ >= 0.001f && run.sampleSeconds_ <= 1.0f) ||
      !(run.raceSeconds_ >= 0 && run.raceSeconds_ <= 3600)) {
    fault = "its timing is out of range";
    return std::nullopt;
  }
  // The count is bounded before it is multiplied or reserved, and the exact size then keeps the
  // reads below inside the bytes. Two samples need 20 + 2 * 26 = 72 bytes.
  if (count == 0 || count > kMaxSamples || bytes.size() != kHeaderBytes + count * kSampleBytes) {
    fault =
        fmt::format("{} bytes do not hold {} samples (1 to {})", bytes.size(), count, kMaxSamples);
    return std::nullopt;
  }
  run.samples_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    GhostSample s;
    s.position.x = in.F32();
    s.position.y = in.F32();
    s.position.z = in.F32();
    // Each declarator is finished before the next begins, so the reads keep the file's order; as
    // arguments of one call they would have no fixed order.
    const float x = in.I16() / 32767.0f, y = in.I16() / 32767.0f, z = in.I16() / 32767.0f,
                w = in.I16() / 32767.0f;
    s.scale = in.F32();
    s.level = in.U16();
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (!Finite(s.position, kMaxCoordinate) || !(s.scale > 0 && s.scale <= kMaxScale) ||
        !(length > 0.5f)) {
      fault = fmt::format("sample {} is out of range", i);
      return std::nullopt;
    }
    // Dividing by the length takes out the rounding to 16 bits. The constructor wants w first,
    // while the file has it last.
    s.rotation = engine::Quat(w / length, x / length, y / length, z / length);
    run.samples_.push_back(s);
  }
  return run;
}
