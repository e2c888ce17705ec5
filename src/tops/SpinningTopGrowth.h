#pragma once
// A top's growth state and the four procedures that change it: starting, gaining, spending and
// falling back. Both racers inherit it beside SpinningTopBase and apply it the same way; they add
// their own level-up effect and label refresh through the two hooks.
//
// The levels are the rows of the step table: level 1's NumOfMaterial is the starting stock, every
// later level's is what must be collected at the level below to reach it.
#include <cstdint>
#include <optional>

#include "settings/StepDataTable.h"

namespace SpinningTop {

class SpinningTopScaler;

class SpinningTopGrowth {
 public:
  virtual ~SpinningTopGrowth() = default;

  // Level of the next row while there is one; keeps its last value at the highest level.
  int NextStep = 0;

  int CurrentThisStepMaterialNum() const { return m_CurrentThisStepMaterialNum; }
  int TotalMaterialNum() const { return m_TotalMaterialNum; }
  // False at the highest level: the top leaves materials on the course.
  bool HasNextStep() const { return m_NextStepData.has_value(); }
  // What the whole stock of the levels 1..destructibleStep adds up to.
  static int CumulativeStock(int destructibleStep);
  // a - b, held at the int range: authored costs can be as large as an int.
  static int SaturatingSub(int a, int b);

 protected:
  // The row of m_CurrentStep + 1; none at the highest level.
  std::optional<StepDataTable::Data> m_NextStepData;
  // Storage of the racer's CurrentStep.
  int m_CurrentStep = 0;

  // Part of the racer's set-up.
  void GrowthStart(SpinningTopScaler* scaler);
  // One collected material of value `value`; true when it raised the level.
  bool GrowthGain(int value, SpinningTopScaler* scaler);
  // After breaking an obstacle of level `destructibleStep`: pays its cumulative stock, hands the
  // cost to `rePop(int)` (the obstacle's section puts the materials back), and recomputes the
  // level from the remaining stock, possibly several levels lower.
  template <typename RePop>
  int GrowthSpend(int destructibleStep, SpinningTopScaler* scaler, RePop&& rePop) {
    const int cost = CumulativeStock(destructibleStep);
    m_TotalMaterialNum = SaturatingSub(m_TotalMaterialNum, cost);
    rePop(cost);
    GrowthRecomputeFromStock(scaler);
    return cost;
  }
  // After a lost fight, the level part: first level, its size and next row.
  void GrowthFallBackLevel(SpinningTopScaler* scaler);
  // ...and, once the lost materials were scattered, the starting stock again.
  void GrowthFallBackStock();

  void SetCurrentThisStepMaterialNum(int n) { m_CurrentThisStepMaterialNum = n; }
  void SetTotalMaterialNum(int n) { m_TotalMaterialNum = n; }

  // Between the new size and the new level of a level-up.
  virtual void OnGrowthLevelUp() {}
  // After every change of the growth state.
  virtual void RefreshLevelLabel() {}

 private:
  void GrowthRecomputeFromStock(SpinningTopScaler* scaler);
  void LookUpNextStep();

  int m_CurrentThisStepMaterialNum = 0;
  int m_TotalMaterialNum = 0;
};

}  // namespace SpinningTop
