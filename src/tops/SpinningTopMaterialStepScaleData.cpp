/*
 * Looks up entries of an authored step list, either by index or by a total of collected materials.
 * The index lookups clear the result first, so false always comes with a null pointer. The lookup
 * by total compares running sums instead, so its caller must test the pointer, not the return
 * value.
 */
#include "tops/SpinningTopMaterialStepScaleData.h"

#include <cstdint>

#include "settings/JsonReader.h"

namespace SpinningTop {

namespace {
bool InRange(const std::vector<SpinningTopMaterialStepScaleData::Data>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size());
}
}  // namespace

bool SpinningTopMaterialStepScaleData::TryGetData(int currentStep, const Data*& data) const {
  data = nullptr;
  if (!InRange(m_DataList, currentStep)) return false;
  // Points into m_DataList, so it holds only as long as the list is not changed.
  data = &m_DataList[currentStep];
  return true;
}

bool SpinningTopMaterialStepScaleData::TryGetNextData(int currentStep, const Data*& data,
                                                      int& nextStep) const {
  data = nullptr;
  nextStep = currentStep;
  // Written so that currentStep + 1 cannot overflow.
  if (currentStep < 0 || currentStep >= static_cast<int>(m_DataList.size()) - 1) return false;
  nextStep = currentStep + 1;
  data = &m_DataList[nextStep];
  return true;
}

bool SpinningTopMaterialStepScaleData::TryGetPrevData(int currentStep, const Data*& data,
                                                      int& prevStep) const {
  data = nullptr;
  prevStep = currentStep;
  // Only the previous index has to exist: with 3 entries, step 3 still yields entry 2. Testing for
  // 0 first keeps the subtraction from overflowing.
  if (currentStep <= 0 || !InRange(m_DataList, currentStep - 1)) return false;
  prevStep = currentStep - 1;
  data = &m_DataList[prevStep];
  return true;
}

bool SpinningTopMaterialStepScaleData::TryGetData(int totalMaterialNum, const Data*& data,
                                                  int& step, int& materialNum) const {
  data = nullptr;
  step = 0;
  materialNum = 0;
  // A wide sum: authored counts must not wrap around.
  int64_t sum = 0;
  for (size_t i = 0; i < m_DataList.size(); ++i) {
    sum += m_DataList[i].m_GettingMaterialNum;
    // Later matches overwrite earlier ones. With counts 1, 5, 10 and a total of 8 the sums are 1,
    // 6, 16, giving step 1 with 2 left over.
    if (sum <= totalMaterialNum) {
      data = &m_DataList[i];
      step = static_cast<int>(i);
      materialNum = static_cast<int>(totalMaterialNum - sum);
    }
  }
  return true;
}

void SpinningTopMaterialStepScaleData::Read(const settings::JsonReader& in,
                                            SpinningTopMaterialStepScaleData& asset) {
  in.ReadList("m_DataList", asset.m_DataList, [](const settings::JsonReader& e, Data& d) {
    if (!e.ExpectObject()) return;
    e.Read("m_GettingMaterialNum", d.m_GettingMaterialNum);
    e.Read("m_SizeMagnification", d.m_SizeMagnification);
  });
}

}  // namespace SpinningTop
