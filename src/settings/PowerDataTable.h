#pragma once
// The fight powers: how hard a top is thrown when hit by a top of each level, and how long its
// tilt takes to settle.
#include <cstdint>

#include "settings/LevelTableComponent.h"

struct PowerDataTableRow {
  // The level of the top that delivers the hit.
  int32_t Level = 0;
  float Power = 0;
  // Seconds.
  float TiltReturnTime = 0;
};

class PowerDataTable : public LevelTableComponent<PowerDataTable, PowerDataTableRow> {
 public:
  static constexpr DataTableImport::Table kTable = DataTableImport::Table::PowerData;
  static void ReadRow(const settings::JsonReader& in, Data& row);
};
