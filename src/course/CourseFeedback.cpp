#include "course/CourseFeedback.h"

// TODO(course): wire to the effect and sound managers once they are in the tree.
namespace CourseFeedback {

void MaterialTaken(const engine::Vec3& pos) {
  (void)pos;
}

engine::Ref<Effect::EffectPlayer> WallSmashed(const engine::Vec3& effectPos,
                                              const engine::Vec3& shatterPos,
                                              const engine::Rgba32& color) {
  (void)effectPos;
  (void)shatterPos;
  (void)color;
  return {};
}

void EnemyKnockedOff(const engine::Vec3& pos) {
  (void)pos;
}

void StopQuietly(Effect::EffectPlayer& player) {
  (void)player;
}

}  // namespace CourseFeedback
