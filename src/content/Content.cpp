/*
 * Runs the set-up calls in a fixed order with the given world made current, because all but the
 * last take no world argument; scenes come last, when the templates are already registered.
 */
#include "content/Content.h"

#include "content/AnimContent.h"
#include "content/CourseTemplates.h"
#include "content/DebugContent.h"
#include "content/EffectTemplates.h"
#include "content/Scenes.h"
#include "content/ScreenContent.h"
#include "content/TopTemplates.h"
#include "engine/core/World.h"

namespace content {

void RegisterAll(engine::World& world) {
  // The template registrations go to the current world.
  engine::WorldScope scope(world);
  LoadLookClips();
  RegisterEffectTemplates();
  RegisterCourseTemplates();
  RegisterTopTemplates();
  RegisterUiTemplates();
  RegisterDebugTemplates();
  RegisterStartupTemplate();
  RegisterScenes(world);
}

}  // namespace content
