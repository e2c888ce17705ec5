/*
 * Keeps one shared set of animation clips, filled by LoadLookClips and read through Looks, and
 * attaches a clip to an object on request.
 */
#include "content/AnimContent.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/SceneObject.h"
#include "motion/SimpleAnim.h"

namespace content {

namespace {
LookClips& Clips() {
  static LookClips clips;
  return clips;
}
}  // namespace

void LoadLookClips() {
  LookClips& c = Clips();
  c.titlePop = engine::AnimationClip::Load("Anim/TitlePop");
  c.resultTitlePop = engine::AnimationClip::Load("Anim/ResultTitlePop");
  c.goalFlagWave = engine::AnimationClip::Load("Anim/GoalFlagWave");
  c.topLevelUpSquash = engine::AnimationClip::Load("Anim/TopLevelUpSquash");
}

const LookClips& Looks() {
  return Clips();
}

SimpleAnim* AddSimpleAnim(engine::SceneObject& object, const engine::AnimationClipPtr& clip,
                          bool playOnAwake) {
  // Tested before anything is added, so a missing clip leaves the object untouched.
  if (!clip) return nullptr;
  // An existing player is reused, but a SimpleAnim is added on every call.
  if (!object.GetComponent<engine::AnimationPlayer>())
    object.AddComponent<engine::AnimationPlayer>();
  auto* anim = object.AddComponent<SimpleAnim>();
  anim->_clipList = {clip};
  anim->_defaultClipIndex = 0;
  anim->_playOnAwake = playOnAwake;
  return anim;
}

}  // namespace content
