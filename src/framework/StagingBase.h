#pragma once
// A staging the game flow can start, wait for and reset.
#include "engine/core/Component.h"

class StagingBase : public engine::Behaviour {
 public:
  virtual bool InStaging() const { return inStaging_; }
  // Prepares for a new staging.
  virtual void Revert() = 0;
  virtual void StartStaging() = 0;

 protected:
  void SetInStaging(bool v) { inStaging_ = v; }

 private:
  bool inStaging_ = false;
};
