#pragma once
// The trigger volume every top carries: when another top's area enters it, the owning top's
// fight handler hears about it with that area.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace SpinningTop {

class SpinningTopBase;

class SpinningTopFightArea : public engine::Behaviour {
 public:
  // Raised with the other top's area; the owning top subscribes its fight handler.
  engine::Event<SpinningTopFightArea&> OnFightEvent;

  ::SpinningTop::SpinningTopBase* SpinningTop() const { return m_SpinningTop.Get(); }
  void Init(::SpinningTop::SpinningTopBase* spinningTop);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<::SpinningTop::SpinningTopBase> m_SpinningTop;
};

}  // namespace SpinningTop
