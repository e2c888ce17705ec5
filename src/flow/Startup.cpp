/*
 * Applies the frame settings to the current world, then instantiates the startup template; without
 * a world it does neither.
 */
#include "flow/Startup.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace Common::RuntimeInitializeOnLoad {

void Startup::Initialize() {
  engine::World* world = engine::World::Current();
  if (!world) return;
  world->GetTime().SetVSyncCount(0);
  world->GetTime().SetTargetFrameRate(FPS);
  engine::Templates::Instantiate(kTemplatePath);
}

}  // namespace Common::RuntimeInitializeOnLoad
