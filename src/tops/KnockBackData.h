#pragma once
// How hard a top is thrown back by something it cannot beat, authored inside parameter assets.
#include <optional>

#include "engine/core/MathTypes.h"

namespace engine {
class JsonReader;
}
namespace settings {
using engine::JsonReader;
}

namespace SpinningTop {

class KnockBackData {
 public:
  // Authored.
  float m_Power = 0;           // velocity change in units per second
  float m_TiltReturnTime = 0;  // seconds to lean back upright
  engine::Vec3 m_OverrideDirection{0};

  float Power() const { return m_Power; }
  float TiltReturnTime() const { return m_TiltReturnTime; }
  // Per-axis replacement of the throw direction; (0, 0, 0) means none.
  std::optional<engine::Vec3> OverrideDirection() const {
    if (glm::dot(m_OverrideDirection, m_OverrideDirection) > 0) return m_OverrideDirection;
    return std::nullopt;
  }

  // Keys "m_Power", "m_TiltReturnTime", "m_OverrideDirection" ([x, y, z]).
  static void Read(const settings::JsonReader& in, KnockBackData& data);
};

}  // namespace SpinningTop
