#pragma once
// Files the game can always make again (drawn glyphs, pictures made from them) kept in the data
// folder so that the next start skips the work. Nothing in one is trusted: a file of another
// kind, made from other inputs, cut short or changed on disk is turned down with the reason, and
// the caller makes the data again and writes a new file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 64-bit hash of `bytes`: for keys and checksums, not for security.
uint64_t HashBytes(std::string_view bytes, uint64_t seed = 0);
// The hash of a whole file's contents, read in pieces; nullopt when it cannot be read.
std::optional<uint64_t> HashFile(const std::filesystem::path& path);

struct CacheRead {
  enum class Status { kOk, kMissing, kStale, kDamaged };
  Status status = Status::kMissing;
  std::string payload;  // kOk only
  std::string reason;   // kStale, kDamaged: for "<file>: <reason>"
};

// `kind` names what the file holds and the layout of its payload (change it with the layout);
// `key` hashes the inputs the payload was made from. A file made from other inputs is stale.
CacheRead ReadCacheFile(const std::filesystem::path& path, std::string_view kind, uint64_t key,
                        size_t maxBytes);
// Replaces the file through the data folder's safe writer. Empty on success, else the reason.
std::string WriteCacheFile(const std::filesystem::path& path, std::string_view kind, uint64_t key,
                           std::string_view payload);

// Little-endian fields of a payload, read with bounds checks.
class CacheReader {
 public:
  explicit CacheReader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  bool Read(T& out) {
    if (bytes_.size() - at_ < sizeof(T)) return false;
    T value{};
    for (size_t i = 0; i < sizeof(T); ++i)
      value |=
          static_cast<T>(static_cast<T>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i));
    out = value;
    at_ += sizeof(T);
    return true;
  }
  // The next `n` bytes; empty view and false when fewer are left.
  bool Take(size_t n, std::string_view& out) {
    if (bytes_.size() - at_ < n) return false;
    out = bytes_.substr(at_, n);
    at_ += n;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

template <typename T>
void AppendCacheField(std::string& out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i)
    out.push_back(static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF));
}

}  // namespace engine
