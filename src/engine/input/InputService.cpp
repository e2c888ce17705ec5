#include "engine/input/InputService.h"

#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine {

InputService::InputService(std::unique_ptr<InputSource> source) {
  SetSource(std::move(source));
}

InputService* InputService::Find() {
  World* world = World::Current();
  return world ? world->GetService<InputService>() : nullptr;
}

void InputService::SetSource(std::unique_ptr<InputSource> source) {
  source_ = source ? std::move(source) : std::make_unique<ScriptedInputSource>();
  // Whatever the old source left down must not stay down under the new one.
  state_.touches.clear();
  state_.mouse = MouseState{};
}

ScriptedInputSource* InputService::Scripted() const {
  return dynamic_cast<ScriptedInputSource*>(source_.get());
}

void InputService::BeginFrame(World& world) {
  source_->Poll(state_, world.GetTime());
}

}  // namespace engine
