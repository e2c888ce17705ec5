#include "content/Content.h"

#include "engine/core/World.h"

namespace content {
void RegisterAll(engine::World& world) { (void)world; }
}  // namespace content
