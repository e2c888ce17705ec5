#pragma once
// Something that collects racer-coloured materials (the tops). A material asks every physics step
// while the acquirer's collider stays in its volume, and hands itself over once the answer is yes.
#include "framework/GameDefine.h"

// What an acquirer sees of a racer-coloured material.
class IAcquirableMaterial {
 public:
  virtual int Value() const = 0;
  virtual GameDefine::BridgePasser BridgePasser() const = 0;

 protected:
  ~IAcquirableMaterial() = default;
};

class IStageMaterialAcquirer {
 public:
  virtual ~IStageMaterialAcquirer() = default;
  virtual bool IsStageMaterialAvailable(IAcquirableMaterial& stageMaterial) = 0;
  // The material is put away right after this returns.
  virtual void OnStageMaterialAcquisition(IAcquirableMaterial& stageMaterial) = 0;
};
