#include "settings/PowerDataTable.h"

void PowerDataTable::ReadRow(const settings::JsonReader& in, Data& row) {
  in.Read("Level", row.Level);
  in.Read("Power", row.Power);
  in.Read("TiltReturnTime", row.TiltReturnTime);
}
