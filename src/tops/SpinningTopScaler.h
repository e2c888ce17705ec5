#pragma once
// Shows a level as model size: the target's scale captured at set-up times a magnification, on
// the chosen axes only. Always relative to the captured scale, never cumulative.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Transform;
}

namespace SpinningTop {

class SpinningTopScaler : public engine::Behaviour {
 public:
  // Authored.
  engine::Transform* m_Target = nullptr;
  // An axis is scaled when its component is not 0.
  engine::Vec3 m_ScaleDirection{1};

  // The target's local scale when Init ran.
  engine::Vec3 m_DefaultScale{0};

  float SizeMagnification() const { return m_SizeMagnification; }
  engine::Vec3 CurrentScale() const { return m_CurrentScale; }

  void Init();
  // Snaps to the new size at once.
  void SetScale(float sizeMagnification);

 private:
  float m_SizeMagnification = 0;
  engine::Vec3 m_CurrentScale{0};
};

}  // namespace SpinningTop
