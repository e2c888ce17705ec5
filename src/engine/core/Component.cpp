/*
 * Ties a component to its owner and world. The accessors go through owner_, so they need a
 * component that is already attached, and routine calls are handed on to the world.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}
World& Component::GetWorld() const {
  return owner_->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_->ActiveInHierarchy() && !IsDestroyRequested();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or under an inactive object, only the flag changes and the world is not told.
  if (!awoken_ || !owner_->ActiveInHierarchy()) return;
  WorldScope scope(GetWorld());
  if (enabled) {
    GetWorld().Enable(this);
  } else {
    GetWorld().Disable(this);
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  return GetWorld().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
  GetWorld().StopRoutine(id);
}
void Component::StopAllRoutines() {
  GetWorld().StopRoutines(*this);
}

}  // namespace engine
