#pragma once
// Where per-user files (the save, the analytics log) live.
#include <functional>
#include <string>

namespace engine {

class Paths {
 public:
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // The per-user preference folder of the platform (created if missing); empty if unavailable.
  static std::string DefaultPersistentDataPath();
  // Where the platform has no per-user folder (no HOME): "<temp>/spinrace-<uid>".
  static std::string FallbackPersistentDataPath();
  // Creates `dir` (mode 0700) if missing. Empty when it is a real directory (not a link) owned
  // by this user and closed to everyone else; otherwise the reason it must not be used. For
  // folders in shared places, where another user could have made them first.
  static std::string PreparePrivateFolder(const std::string& dir);

  // Writers of the folder call Written() after each finished write, so a platform whose storage
  // is not the disk (the browser's) can copy it out.
  static void Written();
  static void SetWrittenHook(std::function<void()> hook);
};

}  // namespace engine
