/*
 * Init has to run before SetScale, which multiplies the scale captured there; until then that
 * scale is zero by default and the model would vanish.
 */
#include "tops/SpinningTopScaler.h"

#include "engine/core/Transform.h"

namespace SpinningTop {

void SpinningTopScaler::Init() {
  if (m_Target) m_DefaultScale = m_Target->LocalScale();
}

void SpinningTopScaler::SetScale(float sizeMagnification) {
  // From (2, 2, 2) with direction (1, 0, 1), 1.5 gives (3, 2, 3) and a later 2 gives (4, 2, 4).
  engine::Vec3 scale = m_DefaultScale;
  for (int axis = 0; axis < 3; ++axis)
    if (m_ScaleDirection[axis] != 0) scale[axis] *= sizeMagnification;
  if (m_Target) m_Target->SetLocalScale(scale);
  m_SizeMagnification = sizeMagnification;
  m_CurrentScale = scale;
}

}  // namespace SpinningTop
