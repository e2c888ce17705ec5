#pragma once
// Fetches the text of the level tables from the assets folder, asynchronously, and keeps the last
// text of each table for the whole run.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"

class DataTableImport {
 public:
  enum class Table : int32_t { PowerData = 0, StepData = 1, Max = 2 };

  static constexpr std::string_view DATA_TABLE_PATH = "DataTable";
  static constexpr std::array<std::string_view, 2> JSON_CLASS_NAMES{"PowerDataTable",
                                                                    "StepDataTable"};
  // Indexed by Table; null until the table's text was loaded, and again after a failed load.
  static inline std::array<std::optional<std::string>, 2> m_LoadJsonData;

  // "DataTable/PowerDataTable" or "DataTable/StepDataTable"; empty for a value outside Table.
  static std::string ResourcePath(Table table);
  // Loads the table's text into m_LoadJsonData; ends on a later frame.
  static engine::Routine LoadTableData(Table table);
  static const std::optional<std::string>& GetTableData(Table table);
};
