#pragma once
// Runs once before the first scene: frame settings, then the template of the managers that must
// exist from the start.
#include "framework/SingletonComponent.h"

namespace Common::RuntimeInitializeOnLoad {

class Startup : public SingletonComponent<Startup> {
 public:
  static inline int FPS = 60;
  static constexpr const char* kTemplatePath = "Prefabs/Startup";

  static void Initialize();
};

}  // namespace Common::RuntimeInitializeOnLoad
