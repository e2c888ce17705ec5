/*
 * Hashes bytes or whole files and keeps remakeable data in checksummed cache files. A file is the
 * magic, the kind with a 2-byte length, an 8-byte key, an 8-byte payload size, the payload and an
 * 8-byte hash of everything before it. The reader checks in the order checksum, layout, kind, key,
 * so stale is reported only for an intact file.
 */
#include "engine/core/CacheFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/SafeFile.h"
#include "engine/core/TextFile.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "SPINRACE-CACHE\n";
constexpr uint64_t kPrime = 0x9E3779B97F4A7C15ull;

// Each step can be undone, so different inputs give different outputs.
uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// Four lanes over 32-byte blocks: a font file of many megabytes hashes in a few million
// instructions.
struct Hasher {
  std::array<uint64_t, 4> lanes;
  uint64_t length = 0;
  // With seed 0 the lanes start at kPrime, 1, 2 and all ones, so equal words in one block still
  // leave different lanes.
  explicit Hasher(uint64_t seed) : lanes{seed ^ kPrime, seed + 1, seed * kPrime + 2, ~seed} {}
  void Block(const char* p) {
    for (size_t i = 0; i < 4; ++i) {
      uint64_t word = 0;
      std::memcpy(&word, p + 8 * i, 8);
      lanes[i] = (lanes[i] ^ word) * kPrime;
      // Rotates left by 31: multiplying carries changes only upward, and this brings the high bits
      // back down.
      lanes[i] = (lanes[i] << 31) | (lanes[i] >> 33);
    }
  }
  uint64_t Finish(const char* tail, size_t n) {
    std::array<char, 32> last{};
    std::memcpy(last.data(), tail, n);
    Block(last.data());
    // The tail is padded with zeros, so "a" and "a\0" fill the same block; the total length, 1
    // against 2, tells them apart.
    uint64_t h = Mix(length + n);
    for (uint64_t lane : lanes) h = Mix(h ^ lane) * kPrime;
    return h;
  }
};

}  // namespace

uint64_t HashBytes(std::string_view bytes, uint64_t seed) {
  Hasher hasher(seed);
  size_t at = 0;
  for (; bytes.size() - at >= 32; at += 32) hasher.Block(bytes.data() + at);
  hasher.length = at;
  return hasher.Finish(bytes.data() + at, bytes.size() - at);
}

// Gives the same value as HashBytes over the same contents with seed 0.
std::optional<uint64_t> HashFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Hasher hasher(0);
  std::vector<char> buffer(size_t{1} << 16);
  size_t held = 0;
  while (in) {
    in.read(buffer.data() + held, static_cast<std::streamsize>(buffer.size() - held));
    // The last read usually comes up short and fails the stream, yet its bytes still count.
    held += static_cast<size_t>(in.gcount());
    size_t at = 0;
    for (; held - at >= 32; at += 32) hasher.Block(buffer.data() + at);
    hasher.length += at;
    // Under 32 bytes carry over to the front, so blocks stay aligned across reads and the next
    // read always has room.
    std::memmove(buffer.data(), buffer.data() + at, held - at);
    held -= at;
  }
  if (in.bad()) return std::nullopt;
  return hasher.Finish(buffer.data(), held);
}

CacheRead ReadCacheFile(const std::filesystem::path& path, std::string_view kind, uint64_t key,
                        size_t maxBytes) {
  CacheRead result;
  const TextFileResult file = ReadTextFile(path, maxBytes);
  if (file.missing) return result;
  if (!file.text) {
    result.status = CacheRead::Status::kDamaged;
    result.reason = file.error;
    return result;
  }
  const std::string_view bytes = *file.text;
  const auto damaged = [&](std::string why) {
    result.status = CacheRead::Status::kDamaged;
    result.reason = std::move(why);
    return result;
  };
  if (bytes.size() < kMagic.size() + 8 || bytes.substr(0, kMagic.size()) != kMagic)
    return damaged("not a cache file");
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  CacheReader sum(bytes.substr(body.size()));
  uint64_t checksum = 0;
  sum.Read(checksum);
  if (checksum != HashBytes(body))
    return damaged("its checksum does not match (changed or cut short)");
  CacheReader in(body.substr(kMagic.size()));
  uint16_t kindSize = 0;
  std::string_view storedKind;
  uint64_t storedKey = 0, payloadSize = 0;
  std::string_view payload;
  // Each length must be read before the Take that uses it; AtEnd turns down extra bytes after the
  // payload.
  if (!in.Read(kindSize) || !in.Take(kindSize, storedKind) || !in.Read(storedKey) ||
      !in.Read(payloadSize) || !in.Take(static_cast<size_t>(payloadSize), payload) || !in.AtEnd())
    return damaged("its layout is broken");
  if (storedKind != kind) {
    result.status = CacheRead::Status::kStale;
    result.reason = "made by another version of the game";
    return result;
  }
  if (storedKey != key) {
    result.status = CacheRead::Status::kStale;
    result.reason = "made from other inputs (a changed font or setting)";
    return result;
  }
  result.status = CacheRead::Status::kOk;
  // Copied because the view points into `file`, which ends with this call.
  result.payload = std::string(payload);
  return result;
}

std::string WriteCacheFile(const std::filesystem::path& path, std::string_view kind, uint64_t key,
                           std::string_view payload) {
  std::string bytes(kMagic);
  // 24 covers key, payload size and checksum: a 4-byte kind and 100-byte payload make 145 bytes.
  bytes.reserve(kMagic.size() + 2 + kind.size() + 24 + payload.size());
  AppendCacheField(bytes, static_cast<uint16_t>(kind.size()));
  bytes += kind;
  AppendCacheField(bytes, key);
  AppendCacheField(bytes, static_cast<uint64_t>(payload.size()));
  bytes += payload;
  AppendCacheField(bytes, HashBytes(bytes));
  return ReplaceFileSafely(path.string(), bytes);
}

}  // namespace engine
