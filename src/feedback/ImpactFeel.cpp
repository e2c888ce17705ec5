/*
 * Turns a hit's Kick into a hold of the drawn poses and a shake of the main camera's rig.
 */
#include "feedback/ImpactFeel.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/InterpolatedBody.h"

namespace ImpactFeel {

void Play(const Kick& kick) {
  engine::World* world = engine::World::Current();
  if (!world) return;
  engine::InterpolatedBody::HoldDrawnPoses(*world, kick.holdFrames);
  engine::Camera* camera = engine::Camera::Main();
  // The hold above stays in force even when no camera or rig can shake.
  if (auto* rig = camera ? camera->GetComponent<engine::CameraRig>() : nullptr)
    rig->Shake(kick.shake, kick.shakeTime);
}

}  // namespace ImpactFeel
