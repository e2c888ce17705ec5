#pragma once
// Something that collects common materials, which any racer may take.
class StageCommonMaterial;

class IStageCommonMaterialAcquirer {
 public:
  virtual ~IStageCommonMaterialAcquirer() = default;
  virtual bool IsStageCommonMaterialAvailable(StageCommonMaterial& stageCommonMaterial) = 0;
  virtual void OnStageCommonMaterialAcquisition(StageCommonMaterial& stageCommonMaterial) = 0;
};
