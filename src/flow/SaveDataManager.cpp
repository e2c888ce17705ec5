#include "flow/SaveDataManager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Common::SaveManagment {
namespace {
std::string ErrnoText(int error) {
  return std::strerror(error);
}

// Writes the whole text and forces it to the disk. Empty on success, else the reason.
std::string WriteDurably(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return ErrnoText(errno);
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

std::string SaveDataManager::SavePath() {
  return engine::Paths::PersistentDataPath() + "/savedata.json";
}

void SaveDataManager::LoadSaveData() {
  m_IsLoading = true;
  const std::string path = SavePath();
  const auto fresh = [this] {
    m_SaveData = ::SaveData{};
    m_IsNewData = true;
  };
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    fresh();  // the first launch
  } else {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
      engine::log::Warning("Save file {0} cannot be read ({1}); starting a new record", path,
                           ErrnoText(errno));
      fresh();
    } else if (text.view().empty()) {
      fresh();
    } else {
      settings::JsonFaults faults;
      if (auto parsed = ::SaveData::FromJson(text.view(), faults)) {
        m_SaveData = std::move(*parsed);
      } else {
        engine::log::Warning("Save file {0} is not a save record ({1}); starting a new record",
                             path, faults.Summary());
        fresh();
      }
    }
  }
  m_IsLoading = false;
  m_IsLoaded = true;
}

bool SaveDataManager::SaveCurrentProgress() {
  const std::string path = SavePath();
  if (!m_SaveData) {
    // Writing "nothing" would wipe the progress on disk.
    engine::log::Error("Save file {0} not written: no record has been loaded", path);
    return false;
  }
  const auto fail = [&path](const std::string& reason) {
    engine::log::Error("Save file {0} could not be written: {1}", path, reason);
    return false;
  };
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return fail(ec.message());

  const std::string temp = path + ".tmp";
  if (const std::string reason = WriteDurably(temp, m_SaveData->ToJson()); !reason.empty()) {
    ::unlink(temp.c_str());
    return fail(reason);
  }
  if (s_BeforeReplaceForTesting) s_BeforeReplaceForTesting();
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return fail(ErrnoText(error));
  }
  SyncDirectory(dir);
  m_IsNewData = false;
  return true;
}

bool SaveDataManager::IsSaveFileLocked() const {
  const int fd = ::open(SavePath().c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!locked) ::flock(fd, LOCK_UN);
  ::close(fd);
  return locked;
}

void SaveDataManager::DeleteSaveData() {
  std::error_code ec;
  std::filesystem::remove(SavePath(), ec);
  if (ec) engine::log::Error("Save file {0} could not be deleted: {1}", SavePath(), ec.message());
}

}  // namespace Common::SaveManagment
