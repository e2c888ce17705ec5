#pragma once
// Something that collects common materials, which any racer may take.

// What an acquirer sees of a common material.
class IAcquirableCommonMaterial {
 public:
  virtual int Value() const = 0;

 protected:
  ~IAcquirableCommonMaterial() = default;
};

class IStageCommonMaterialAcquirer {
 public:
  virtual ~IStageCommonMaterialAcquirer() = default;
  virtual bool IsStageCommonMaterialAvailable(IAcquirableCommonMaterial& stageCommonMaterial) = 0;
  virtual void OnStageCommonMaterialAcquisition(IAcquirableCommonMaterial& stageCommonMaterial) = 0;
};
