#pragma once
// Something that collects racer-coloured materials (the tops). A material asks every physics step
// while the acquirer's collider stays in its volume, and hands itself over once the answer is yes.
class StageMaterial;

class IStageMaterialAcquirer {
 public:
  virtual ~IStageMaterialAcquirer() = default;
  virtual bool IsStageMaterialAvailable(StageMaterial& stageMaterial) = 0;
  // The material is put away right after this returns.
  virtual void OnStageMaterialAcquisition(StageMaterial& stageMaterial) = 0;
};
