#pragma once
// The growth steps: what each level costs in materials and how large a top is at that level.
#include <cstdint>

#include "settings/LevelTableComponent.h"

struct StepDataTableRow {
  int32_t Level = 0;
  // Materials to climb from the previous level to this one; level 1's is the starting stock.
  int32_t NumOfMaterial = 0;
  float SizeMagnification = 0;
};

class StepDataTable : public LevelTableComponent<StepDataTable, StepDataTableRow> {
 public:
  static constexpr DataTableImport::Table kTable = DataTableImport::Table::StepData;
  static void ReadRow(const settings::JsonReader& in, Data& row);

  bool TryGetNextDataFromLevel(int level, const Data*& data) const;
  // The highest level whose cumulative cost (from level 1) `numOfMaterial` reaches, and what is
  // left above it. Fails at the first level missing below MaxLevel.
  bool TryGetDataFromNumOfMaterial(int numOfMaterial, const Data*& data,
                                   int& remainingNumOfMaterial) const;
};
