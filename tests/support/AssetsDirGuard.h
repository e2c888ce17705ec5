#pragma once
// Points the resource loader at another assets folder for one scope and puts the previous one
// back, even when an assertion leaves the test early.
#include <filesystem>

#include "engine/core/Resources.h"

namespace testsupport {

class AssetsDirGuard {
 public:
  explicit AssetsDirGuard(const std::filesystem::path& dir)
      : previous_(engine::Resources::AssetsDir()) {
    engine::Resources::SetAssetsDir(dir);
  }
  ~AssetsDirGuard() { engine::Resources::SetAssetsDir(previous_); }
  AssetsDirGuard(const AssetsDirGuard&) = delete;
  AssetsDirGuard& operator=(const AssetsDirGuard&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace testsupport
