#pragma once
// Where per-user files (the save, the analytics log) live.
#include <string>

namespace engine {

class Paths {
 public:
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
};

}  // namespace engine
