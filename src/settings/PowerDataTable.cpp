/*
 * Fills one row from its JSON object, with limits for Power and TiltReturnTime.
 */
#include "settings/PowerDataTable.h"

void PowerDataTable::ReadRow(const settings::JsonReader& in, Data& row) {
  in.Read("Level", row.Level);
  in.Read("Power", row.Power, 0.0f, 1000.0f);
  in.Read("TiltReturnTime", row.TiltReturnTime, 0.0f, 600.0f);
}
