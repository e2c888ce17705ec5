#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Paths.h"

namespace engine {
namespace {
std::string ErrnoText(int error) {
  return std::strerror(error);
}

// Writes the whole text to an open file and forces it to the disk. Empty on success, else the
// reason. Closes the file.
std::string WriteDurably(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return ErrnoText(error);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return ErrnoText(error);
  }
  if (::close(fd) != 0) return ErrnoText(errno);
  return {};
}

// Makes the rename itself durable; a failure here loses nothing already written.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

std::string ReplaceFileSafely(const std::string& path, std::string_view bytes,
                              const std::function<void()>& beforeReplace) {
  // A name of its own, created exclusively: nothing planted at the name can be followed, and
  // two writers never share a temporary file.
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return "temporary file " + temp + ": " + ErrnoText(errno);
  if (const std::string reason = WriteDurably(fd, bytes); !reason.empty()) {
    ::unlink(temp.c_str());
    return "temporary file " + temp + ": " + reason;
  }
  if (beforeReplace) beforeReplace();
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return ErrnoText(error);
  }
  SyncDirectory(std::filesystem::path(path).parent_path());
  Paths::Written();
  return {};
}

std::string BrokenFileAsideName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".broken-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, ec)); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace engine
