#pragma once
// The effects and sounds of things happening on the course, in one place so that materials,
// walls and enemies only say what happened.
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "framework/GameDefine.h"

namespace Effect {
class EffectPlayer;
}

namespace CourseFeedback {
// A material or common material was picked up at pos by `taker`; the rival's are quieter.
void MaterialTaken(const engine::Vec3& pos, GameDefine::BridgePasser taker);
// A wall was smashed: the common break effect at effectPos, the sound, and the shatter at
// shatterPos tinted in the wall's colour, which is returned so the wall can stop it.
engine::Ref<Effect::EffectPlayer> WallSmashed(const engine::Vec3& effectPos,
                                              const engine::Vec3& shatterPos,
                                              const engine::Rgba32& color);
// An enemy was knocked off its bridge.
void EnemyKnockedOff(const engine::Vec3& pos);
// Stops the shatter and returns it to its pool without telling anyone.
void StopQuietly(Effect::EffectPlayer& player);
}  // namespace CourseFeedback
