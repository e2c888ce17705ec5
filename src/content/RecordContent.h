#pragma once
// The records of the main scene: the keeper, the best time on the title, the figures on the
// result screens and the ghost of the stage's best run.
namespace engine {
class World;
}

namespace content {

struct Screens;

void BuildRecords(engine::World& world, const Screens& screens);

}  // namespace content
