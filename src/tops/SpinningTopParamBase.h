#pragma once
// Tuning shared by both racers' parameter assets.
namespace engine {
class JsonReader;
}
namespace settings {
using engine::JsonReader;
}

namespace SpinningTop {

class SpinningTopParamBase {
 public:
  virtual ~SpinningTopParamBase() = default;

  // Authored: spin of the visible body, degrees per second.
  float m_RotSpeed = 0;

  float RotSpeed() const { return m_RotSpeed; }

  // Reads "m_RotSpeed"; the derived assets' readers call this first.
  static void ReadFields(const settings::JsonReader& in, SpinningTopParamBase& param);
};

}  // namespace SpinningTop
