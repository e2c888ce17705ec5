#pragma once
// Small pieces both racers use the same way: the lean axis of a ground direction, the level
// label's level text, and the collision and level-up feedback.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "ui/UIFollowUpLabel.h"

namespace engine {
class Transform;
}

namespace SpinningTop {

class SpinningTopGrowth;
class SpinningTopScaler;

// For a ground direction (x, z) the axis the model leans about: (z, 0, -x) normalised, so that a
// top moving toward +x leans toward +x. (0, 0, 0) when there is no horizontal direction.
engine::Vec3 LeanAxis(const engine::Vec3& direction);

// What a level label shows, copied from the top at each refresh so that the label's text
// functions never reach into a top that may be gone.
struct LevelLabelState {
  int step = 0;
  bool atHighestLevel = false;
  void CopyFrom(const SpinningTopGrowth& growth, int currentStep);
};

// "Lv.N" that turns large and red with a white outline once the top has no next level.
UIFollowUpLabel::TextSettingsData LevelText(std::shared_ptr<const LevelLabelState> state);
// A text that always shows `text` in the label's defaults.
UIFollowUpLabel::TextSettingsData PlainText(std::string text);

// The sparks of two tops meeting, at the midpoint's ground position and the anchor's height,
// and the collision sound.
void PlayCollideFeedback(const engine::Vec3& centralPoint, const engine::Transform* heightAnchor);
// The level-up rings at the anchor, riding on the top and sized with it.
void PlayLevelUpEffect(int effectType, const engine::Transform* anchor, engine::Transform& top,
                       const SpinningTopScaler* scaler);

}  // namespace SpinningTop
