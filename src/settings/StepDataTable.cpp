#include "settings/StepDataTable.h"

#include <algorithm>

void StepDataTable::ReadRow(const settings::JsonReader& in, Data& row) {
  in.Read("Level", row.Level);
  // Costs far beyond a race's materials would only overflow the sums.
  in.Read("NumOfMaterial", row.NumOfMaterial, 0, 100000);
  in.Read("SizeMagnification", row.SizeMagnification, 0.01f, 100.0f);
}

bool StepDataTable::TryGetNextDataFromLevel(int level, const Data*& data) const {
  data = nullptr;
  if (level == INT_MAX) return false;  // no level above the largest integer
  return TryGetDataFromLevel(level + 1, data);
}

bool StepDataTable::TryGetDataFromNumOfMaterial(int numOfMaterial, const Data*& data,
                                                int& remainingNumOfMaterial) const {
  data = nullptr;
  remainingNumOfMaterial = 0;
  if (MaxLevel() < 1) return false;
  // Wide sums: authored costs may add up beyond an int.
  int64_t sum = 0;
  for (int64_t level = 1; level <= MaxLevel(); ++level) {
    const Data* row = nullptr;
    if (!TryGetDataFromLevel(static_cast<int>(level), row)) return false;
    sum += row->NumOfMaterial;
    if (sum <= numOfMaterial) {
      data = row;
      remainingNumOfMaterial =
          static_cast<int>(std::min<int64_t>(int64_t{numOfMaterial} - sum, INT_MAX));
    }
  }
  return data != nullptr;
}
