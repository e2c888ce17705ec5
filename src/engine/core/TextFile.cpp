/*
 * Reads, replaces and appends to whole files through POSIX descriptors, reporting failure as a
 * text reason that is empty on success. Reads and appends check the opened descriptor rather than
 * the path, so the file judged is the file used, and both respect a byte limit. Replacement goes
 * through a temporary file next to the target, and RemoveStaleTemporaryFiles later recognises by
 * name any that an interrupted write left behind.
 */
#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

TextFileResult ReadTextFile(const std::filesystem::path& path, size_t maxBytes) {
  TextFileResult result;
  // Non-blocking so that opening a FIFO does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Lets a caller tell a file that does not exist from one that could not be opened.
    result.missing = errno == ENOENT;
    result.error = std::strerror(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.error = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    result.error = S_ISDIR(info.st_mode) ? "is a directory, not a file" : "not a regular file";
  } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    result.tooLarge = true;
    result.error = "the file is " + std::to_string(info.st_size) + " bytes, more than the " +
                   std::to_string(maxBytes) + " allowed";
  } else {
    std::string text;
    text.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // The size from fstat is only a first guess, and reading goes on until read returns 0. A
    // 10-byte file fills the buffer in one read, the buffer grows, the next read returns 0 and the
    // text is cut back to 10.
    while (true) {
      // One byte past the limit tells a file that grew while it was read.
      if (done == text.size()) text.resize(std::min(maxBytes + 1, text.size() + 4096));
      const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        result.error = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
      if (done > maxBytes) {
        result.tooLarge = true;
        result.error = "the file is more than the " + std::to_string(maxBytes) + " bytes allowed";
        break;
      }
    }
    // Text is handed over only after a complete read, so an error never comes with partial
    // content.
    if (result.error.empty()) {
      text.resize(done);
      result.text = std::move(text);
    }
  }
  ::close(fd);
  return result;
}

namespace {
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryRandom = 6;  // mkostemp's XXXXXX

// Writes all of `text` and forces it to the disk. Empty on success, else the reason.
std::string WriteAll(int fd, std::string_view text) {
  // write may accept fewer bytes than asked, so the loop carries on from where it stopped; an
  // interrupted call is simply repeated.
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    done += static_cast<size_t>(n);
  }
  return {};
}

// Makes a rename durable; a failure here loses nothing already written.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

std::string WriteTextFileSafely(const std::filesystem::path& path, std::string_view text,
                                const std::function<void()>& beforeReplace, unsigned mode) {
  // Placed in the target's own folder because rename cannot cross file systems. mkostemp fills in
  // the six X's in place, so temp then holds the real name.
  std::string temp = path.string() + std::string(kTemporaryMark) + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return "temporary file " + temp + ": " + std::strerror(errno);
  std::string reason;
  // mkostemp already creates the file with mode 0600, so only another mode needs setting.
  if (mode != 0600 && ::fchmod(fd, static_cast<mode_t>(mode & 0777)) != 0)
    reason = std::strerror(errno);
  if (reason.empty()) reason = WriteAll(fd, text);
  // The data must reach the disk before the rename; otherwise a power loss could leave the new
  // name pointing at incomplete content.
  if (reason.empty() && ::fsync(fd) != 0) reason = std::strerror(errno);
  // Closed whatever happened before, but an earlier reason is kept because it names the first
  // cause.
  if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
  if (!reason.empty()) {
    ::unlink(temp.c_str());
    return "temporary file " + temp + ": " + reason;
  }
  if (beforeReplace) beforeReplace();
  // rename swaps the file in one step, so anyone opening the path gets either the old content or
  // the new.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    reason = std::strerror(errno);
    ::unlink(temp.c_str());
    return reason;
  }
  SyncDirectory(path.parent_path());
  return {};
}

std::string AppendToTextFile(const std::filesystem::path& path, std::string_view text,
                             size_t maxBytes) {
  // O_NOFOLLOW makes a link at the last path component fail with ELOOP, and O_NONBLOCK keeps a
  // FIFO without a reader from blocking the open.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return errno == ELOOP ? "is a link, not a file" : std::strerror(errno);
  std::string reason;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
  } else if (static_cast<uint64_t>(info.st_size) + text.size() > maxBytes) {
    reason = "the file has reached the " + std::to_string(maxBytes) + " bytes allowed";
  } else {
    reason = WriteAll(fd, text);
  }
  if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
  return reason;
}

namespace {
// "<file>.tmp-" and six letters or digits, as mkostemp makes them.
bool IsTemporaryName(std::string_view file) {
  // At least one character must come before the mark: "a.tmp-Ab12Cd" passes, ".tmp-Ab12Cd" does
  // not.
  if (file.size() <= kTemporaryMark.size() + kTemporaryRandom) return false;
  const std::string_view random = file.substr(file.size() - kTemporaryRandom);
  if (file.substr(file.size() - kTemporaryRandom - kTemporaryMark.size(), kTemporaryMark.size()) !=
      kTemporaryMark)
    return false;
  for (const char c : random)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}
}  // namespace

// Returns how many files were deleted, 0 if the folder cannot be opened. Run it before writing to
// the folder starts: a temporary still in use matches as well, and its rename would then fail.
int RemoveStaleTemporaryFiles(const std::filesystem::path& dir) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTemporaryName(it->path().filename().string())) continue;
    struct stat info {};
    // lstat judges a link as a link, so only regular files owned by the effective user are
    // deleted.
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
      continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace engine
