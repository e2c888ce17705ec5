#include "tops/SpinningTopFightArea.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "tops/SpinningTopBase.h"

namespace SpinningTop {

void SpinningTopFightArea::Init(::SpinningTop::SpinningTopBase* spinningTop) {
  m_SpinningTop.Reset(spinningTop);
}

void SpinningTopFightArea::OnTriggerEnter(engine::Collider& other) {
  // A top already flying away does not start another fight.
  if (auto* top = m_SpinningTop.Get(); top && top->IsBlowingAway()) return;
  // Only another top's area counts, not its body or anything else.
  auto* area = other.Owner().GetComponent<SpinningTopFightArea>();
  if (!area || area == this) return;
  if (OnFightEvent.HasListeners()) OnFightEvent.Raise(*area);
}

}  // namespace SpinningTop
