#pragma once
// What the two level tables share: rows by level, loaded from a JSON text asset of the form
// {"Elements": [row, ...]} when the component starts, then lookups by level.
// `Derived` supplies `static constexpr DataTableImport::Table kTable` and
// `static void ReadRow(const settings::JsonReader&, Data&)`.
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "framework/SingletonComponent.h"
#include "settings/DataSource.h"
#include "settings/DataTableImport.h"
#include "settings/JsonReader.h"

template <typename Derived, typename TData>
class LevelTableComponent : public SingletonComponent<Derived> {
 public:
  using Data = TData;
  struct Table {
    std::vector<Data> Elements;
  };

  // Present from creation with no rows.
  Table _table;

  int MinLevel() const { return m_MinLevel; }
  int MaxLevel() const { return m_MaxLevel; }
  bool IsLoadComplete() const { return m_IsLoadComplete; }
  // The file was missing or broken: the table never completes.
  bool IsLoadFailed() const { return m_IsLoadFailed; }

  // The first row of that level in file order.
  bool TryGetDataFromLevel(int level, const Data*& data) const {
    data = nullptr;
    for (const Data& row : _table.Elements) {
      if (row.Level == level) {
        data = &row;
        return true;
      }
    }
    return false;
  }

  // Null, with every fault in `faults`, when the text is not a table. A missing "Elements" is a
  // fault; an empty array is a table without rows.
  static std::optional<Table> ParseTable(std::string_view text, settings::JsonFaults& faults) {
    const auto json = settings::ParseJson(text, faults);
    if (!json) return std::nullopt;
    const settings::JsonReader root(*json, faults);
    if (!root.ExpectObject()) return std::nullopt;
    if (!root.Has("Elements")) {
      root.Fault("the key \"Elements\" is missing");
      return std::nullopt;
    }
    Table table;
    root.ReadList("Elements", table.Elements, [](const settings::JsonReader& in, Data& row) {
      if (in.ExpectObject()) Derived::ReadRow(in, row);
    });
    if (!faults.Empty()) return std::nullopt;
    return table;
  }

  // Takes the rows and finds the level range; the table is complete from here on.
  void SetTable(Table table) {
    _table.Elements = std::move(table.Elements);
    m_MinLevel = INT_MAX;
    m_MaxLevel = INT_MIN;
    for (const Data& row : _table.Elements) {
      if (row.Level < m_MinLevel) m_MinLevel = row.Level;
      if (row.Level > m_MaxLevel) m_MaxLevel = row.Level;
    }
    m_IsLoadComplete = true;
  }

 protected:
  void Start() override { this->StartRoutine(Load()); }

 private:
  engine::Routine Load() {
    m_IsLoadComplete = false;
    m_IsLoadFailed = false;
    co_await DataTableImport::LoadTableData(Derived::kTable);
    const std::string path = DataTableImport::ResourcePath(Derived::kTable);
    const auto& text = DataTableImport::GetTableData(Derived::kTable);
    // Without the table no top can level up, so there is no race to play.
    if (!text) {
      m_IsLoadFailed = true;
      settings::ReportBlockingDataFault(path, "missing");
      co_return;
    }
    settings::JsonFaults faults;
    auto table = ParseTable(*text, faults);
    if (!table) {
      settings::LogDataFault(path, faults.Summary());
      m_IsLoadFailed = true;
      settings::ReportBlockingDataFault(path, faults.Summary());
      co_return;
    }
    // Usable, but no top can level up with it: say so instead of racing on silently.
    if (table->Elements.empty()) engine::log::Warning("Data file {0}: the table has no rows", path);
    SetTable(std::move(*table));
  }

  int m_MinLevel = INT_MAX;
  int m_MaxLevel = INT_MIN;
  bool m_IsLoadComplete = false;
  bool m_IsLoadFailed = false;
};
