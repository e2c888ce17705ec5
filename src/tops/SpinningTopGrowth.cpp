/*
 * Moves a top between levels by keeping its level, the count collected toward the next one and the
 * total stock in step. A gain raises count and stock together, spending lowers the stock and
 * derives the level from it again, and a lost fight resets the level first and the stock in a
 * second call. The cached next row decides when a gain becomes a level-up, so each path that
 * changes the level looks it up again. The scaler may be null throughout.
 */
#include "tops/SpinningTopGrowth.h"

#include <algorithm>
#include <climits>

#include "tops/SpinningTopScaler.h"

namespace SpinningTop {

namespace {
// A table without rows has no first level: its MinLevel is a placeholder, not a level to stand on.
const StepDataTable* TableWithRows() {
  const StepDataTable* table = StepDataTable::Instance();
  return table && !table->_table.Elements.empty() ? table : nullptr;
}

int SaturatingAdd(int a, int b) {
  const int64_t sum = int64_t(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}
}  // namespace

int SpinningTopGrowth::SaturatingSub(int a, int b) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{a} - b, INT_MIN, INT_MAX));
}

int SpinningTopGrowth::CumulativeStock(int destructibleStep) {
  const StepDataTable* table = StepDataTable::Instance();
  if (!table || destructibleStep < 1) return 0;
  // Levels above the table add nothing, so the walk stops at its top.
  const int last = std::min(destructibleStep, table->MaxLevel());
  // Summed in 64 bits and clamped once at the end. With rows of 1, 5 and 10 materials, step 2
  // costs 1 + 5 = 6.
  int64_t cost = 0;
  const StepDataTable::Data* row = nullptr;
  for (int level = 1; level <= last; ++level)
    if (table->TryGetDataFromLevel(level, row)) cost += row->NumOfMaterial;
  return static_cast<int>(std::clamp<int64_t>(cost, INT_MIN, INT_MAX));
}

void SpinningTopGrowth::LookUpNextStep() {
  const StepDataTable* table = StepDataTable::Instance();
  const StepDataTable::Data* next = nullptr;
  if (table && table->TryGetNextDataFromLevel(m_CurrentStep, next)) {
    NextStep = next->Level;
    m_NextStepData = *next;
  } else {
    // An empty next row is what HasNextStep reports as the highest level; NextStep keeps its old
    // value.
    m_NextStepData.reset();
  }
}

void SpinningTopGrowth::GrowthStart(SpinningTopScaler* scaler) {
  if (scaler) scaler->Init();
  const StepDataTable* table = TableWithRows();
  if (!table) return;
  m_CurrentStep = table->MinLevel();
  const StepDataTable::Data* row = nullptr;
  if (table->TryGetDataFromLevel(m_CurrentStep, row)) {
    m_TotalMaterialNum = row->NumOfMaterial;
    if (scaler) scaler->SetScale(row->SizeMagnification);
  }
  const StepDataTable::Data* next = nullptr;
  if (table->TryGetNextDataFromLevel(m_CurrentStep, next)) {
    m_NextStepData = *next;
    NextStep = next->Level;
  }
}

bool SpinningTopGrowth::GrowthGain(int value, SpinningTopScaler* scaler) {
  m_CurrentThisStepMaterialNum = SaturatingAdd(m_CurrentThisStepMaterialNum, value);
  m_TotalMaterialNum = SaturatingAdd(m_TotalMaterialNum, value);
  // One call raises at most one level. With 5 needed, a count of 4 and a gain of 3 reach 7: the
  // count restarts at 0 while the stock keeps all 3.
  bool levelledUp = false;
  // Without a next row there is nothing to reach (callers do not collect then).
  if (m_NextStepData && m_CurrentThisStepMaterialNum >= m_NextStepData->NumOfMaterial) {
    // The surplus is not carried into the new level; the stock keeps it.
    m_CurrentThisStepMaterialNum = 0;
    if (scaler) scaler->SetScale(m_NextStepData->SizeMagnification);
    // The hook still sees the old m_CurrentStep, and the size above must be taken before
    // LookUpNextStep replaces the cached row.
    OnGrowthLevelUp();
    m_CurrentStep = NextStep;
    LookUpNextStep();
    levelledUp = true;
  }
  RefreshLevelLabel();
  return levelledUp;
}

void SpinningTopGrowth::GrowthRecomputeFromStock(SpinningTopScaler* scaler) {
  const StepDataTable* table = StepDataTable::Instance();
  if (!table) return;
  const StepDataTable::Data* row = nullptr;
  int remaining = 0;
  // If no row matches the stock, size, level and count stay as they were, but the next row and
  // label are still refreshed.
  if (table->TryGetDataFromNumOfMaterial(m_TotalMaterialNum, row, remaining)) {
    if (scaler) scaler->SetScale(row->SizeMagnification);
    m_CurrentStep = row->Level;
    m_CurrentThisStepMaterialNum = remaining;
  }
  LookUpNextStep();
  RefreshLevelLabel();
}

void SpinningTopGrowth::GrowthFallBackLevel(SpinningTopScaler* scaler) {
  const StepDataTable* table = TableWithRows();
  if (!table) return;
  // m_TotalMaterialNum is left alone here, so the stock from before the loss can still be read
  // until GrowthFallBackStock resets it.
  m_CurrentStep = table->MinLevel();
  m_CurrentThisStepMaterialNum = 0;
  const StepDataTable::Data* row = nullptr;
  if (table->TryGetDataFromLevel(m_CurrentStep, row) && scaler)
    scaler->SetScale(row->SizeMagnification);
  const StepDataTable::Data* next = nullptr;
  if (table->TryGetNextDataFromLevel(m_CurrentStep, next)) {
    m_NextStepData = *next;
    NextStep = next->Level;
  }
}

void SpinningTopGrowth::GrowthFallBackStock() {
  const StepDataTable* table = StepDataTable::Instance();
  const StepDataTable::Data* row = nullptr;
  if (table && table->TryGetDataFromLevel(table->MinLevel(), row))
    m_TotalMaterialNum = row->NumOfMaterial;
  RefreshLevelLabel();
}

}  // namespace SpinningTop
