#pragma once
// The clips of the game's small animated looks, read once from assets/Anim/ when the content is
// registered, and the helper that puts one on an object.
#include "engine/anim/AnimationClip.h"

namespace engine {
class SceneObject;
}
class SimpleAnim;

namespace content {

struct LookClips {
  engine::AnimationClipPtr titlePop;          // the game's name on the title screen
  engine::AnimationClipPtr resultTitlePop;    // "WIN!" and "LOSE..."
  engine::AnimationClipPtr goalFlagWave;      // the flag over the goal, looping
  engine::AnimationClipPtr topLevelUpSquash;  // a top's squash and stretch on a level-up
};

// A missing or bad clip file is logged and leaves its look out.
void LoadLookClips();
const LookClips& Looks();

// An animation player and a SimpleAnim playing `clip`; null (and nothing added) without a clip.
SimpleAnim* AddSimpleAnim(engine::SceneObject& object, const engine::AnimationClipPtr& clip,
                          bool playOnAwake);

}  // namespace content
