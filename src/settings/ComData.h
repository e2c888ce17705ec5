#pragma once
// The computer's top for a stage.
#include <string>

#include "engine/core/MathTypes.h"

namespace StageSettings {

class ComData {
 public:
  std::string m_ComTemplate;
  // Added to the instance's world position right after it is created under the stage.
  engine::Vec3 m_InstancePosOffset{0.0f};
  // Multiplies the template's steering speed on this stage, so each stage can set the rival's
  // pace without a template of its own.
  float m_MoveSpeedScale = 1.0f;
  static constexpr float kMinMoveSpeedScale = 0.25f;
  static constexpr float kMaxMoveSpeedScale = 4.0f;
  // Catch-up pacing, off when both strengths are 0: behind the player the rival pushes by up to
  // this fraction of its pace, ahead it eases off by up to m_CatchUpEaseStrength, reached at a
  // lead of m_CatchUpRange seconds (told by when each top reached the section starts). Keeps races
  // close, so that fights and the last section decide more than raw pace.
  float m_CatchUpStrength = 0.0f;
  // The easing-off strength while the rival leads; a file without it eases by m_CatchUpStrength.
  // Kept apart so a stage can push hard from behind without leaving a stopped player waiting.
  float m_CatchUpEaseStrength = 0.0f;
  float m_CatchUpRange = 10.0f;
  static constexpr double kMaxCatchUpStrength = 0.9;
  static constexpr double kMinCatchUpRange = 1.0;
  static constexpr double kMaxCatchUpRange = 600.0;

  const std::string& ComTemplate() const { return m_ComTemplate; }
  const engine::Vec3& InstancePosOffset() const { return m_InstancePosOffset; }
  float MoveSpeedScale() const { return m_MoveSpeedScale; }
  float CatchUpStrength() const { return m_CatchUpStrength; }
  float CatchUpEaseStrength() const { return m_CatchUpEaseStrength; }
  float CatchUpRange() const { return m_CatchUpRange; }
};

}  // namespace StageSettings
