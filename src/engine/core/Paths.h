#pragma once
// Where per-user files (the save, the analytics log) live.
#include <string>

namespace engine {

class Paths {
 public:
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // The per-user preference folder of the platform (created if missing); empty if unavailable.
  static std::string DefaultPersistentDataPath();
};

}  // namespace engine
