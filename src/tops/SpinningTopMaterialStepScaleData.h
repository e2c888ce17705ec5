#pragma once
// An authored step list: materials per step and model size, indexed by step from 0.
#include <vector>

namespace engine {
class JsonReader;
}
namespace settings {
using engine::JsonReader;
}

namespace SpinningTop {

class SpinningTopMaterialStepScaleData {
 public:
  class Data {
   public:
    int m_GettingMaterialNum = 0;
    float m_SizeMagnification = 0;
    int GettingMaterialNum() const { return m_GettingMaterialNum; }
    float SizeMagnification() const { return m_SizeMagnification; }
  };

  // Authored.
  std::vector<Data> m_DataList;

  int MaxStep() const { return static_cast<int>(m_DataList.size()) - 1; }
  bool TryGetData(int currentStep, const Data*& data) const;
  // nextStep is currentStep unless there is a following entry.
  bool TryGetNextData(int currentStep, const Data*& data, int& nextStep) const;
  bool TryGetPrevData(int currentStep, const Data*& data, int& prevStep) const;
  // The last entry whose running material sum is within totalMaterialNum, its index and what is
  // left above that sum. True even when no entry qualifies (data null, step 0, materialNum 0).
  bool TryGetData(int totalMaterialNum, const Data*& data, int& step, int& materialNum) const;

  // Key "m_DataList": [{"m_GettingMaterialNum", "m_SizeMagnification"}, ...].
  static void Read(const settings::JsonReader& in, SpinningTopMaterialStepScaleData& asset);
};

}  // namespace SpinningTop
