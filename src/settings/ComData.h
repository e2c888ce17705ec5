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

  const std::string& ComTemplate() const { return m_ComTemplate; }
  const engine::Vec3& InstancePosOffset() const { return m_InstancePosOffset; }
  float MoveSpeedScale() const { return m_MoveSpeedScale; }
};

}  // namespace StageSettings
