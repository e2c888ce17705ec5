/*
 * Loads table texts into a static store with one slot per table, which GetTableData reads once
 * LoadTableData has finished.
 */
#include "settings/DataTableImport.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {
bool IsTable(DataTableImport::Table table) {
  // Max counts the tables and is not one itself, so 2 is rejected like -1; this check guards the
  // array indexing below.
  const auto index = static_cast<int32_t>(table);
  return index >= 0 && index < static_cast<int32_t>(DataTableImport::Table::Max);
}
}  // namespace

std::string DataTableImport::ResourcePath(Table table) {
  if (!IsTable(table)) return {};
  return std::string(DATA_TABLE_PATH) + "/" +
         std::string(JSON_CLASS_NAMES[static_cast<size_t>(table)]);
}

engine::Routine DataTableImport::LoadTableData(Table table) {
  if (!IsTable(table)) {
    engine::log::Error("Data table {0} does not exist", static_cast<int32_t>(table));
    co_return;
  }
  auto request = engine::Resources::LoadTextAsync(ResourcePath(table));
  // While this waits, GetTableData still returns the text of the previous load.
  co_await engine::Resources::Await(request);
  // A missing asset clears the entry, so that nobody parses the text of an earlier load.
  m_LoadJsonData[static_cast<size_t>(table)] = request->Text();
}

const std::optional<std::string>& DataTableImport::GetTableData(Table table) {
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::optional<std::string> none;
  if (!IsTable(table)) return none;
  return m_LoadJsonData[static_cast<size_t>(table)];
}
