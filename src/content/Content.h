#pragma once
// Registers everything an editor would author: templates and scenes.
namespace engine {
class World;
}

namespace content {
void RegisterAll(engine::World& world);
}
