/*
 * Opens the path once, checks type and size on that descriptor, then reads until end of file. Each
 * failure sets error and leaves text null; later branches run only if the earlier checks passed,
 * and the descriptor is closed on every path after a successful open.
 */
#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

TextFileResult ReadTextFile(const std::filesystem::path& path, size_t maxBytes) {
  TextFileResult result;
  // Non-blocking so that opening a FIFO does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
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
    // With maxBytes 10 and a 10-byte file, the full buffer grows to 11: a read of 0 then ends the
    // loop, a read of 1 makes done 11 and reports tooLarge.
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
    if (result.error.empty()) {
      // Cuts the unread tail, also when the file shrank after fstat.
      text.resize(done);
      result.text = std::move(text);
    }
  }
  ::close(fd);
  return result;
}

}  // namespace engine
