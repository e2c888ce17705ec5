#pragma once
// The start-up template and the two scenes: the boot scene and the main scene of a race.
namespace engine {
class World;
}

namespace content {
void RegisterStartupTemplate();
void RegisterScenes(engine::World& world);
}  // namespace content
