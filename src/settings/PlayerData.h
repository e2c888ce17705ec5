#pragma once
// The player's top for a stage.
#include <string>

#include "engine/core/MathTypes.h"

namespace StageSettings {

class PlayerData {
 public:
  std::string m_PlayerTemplate;
  // Added to the instance's world position right after it is created under the stage.
  engine::Vec3 m_InstancePosOffset{0.0f};

  const std::string& PlayerTemplate() const { return m_PlayerTemplate; }
  const engine::Vec3& InstancePosOffset() const { return m_InstancePosOffset; }
};

}  // namespace StageSettings
