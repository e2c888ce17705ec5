// The level tables: loading the text assets over frames, what a missing or broken table does,
// and the lookups by level and by material count.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "settings/PowerDataTable.h"
#include "settings/StepDataTable.h"
#include "support/AssetsDirGuard.h"
#include "support/TempFolder.h"

namespace {
using engine::LogLevel;
using Row = StepDataTable::Data;

class DataTableTest : public ::testing::Test {
 protected:
  // A step table set up directly, as a finished load leaves it.
  StepDataTable& Steps(std::vector<Row> rows) {
    // The world owns the table, so the reference is good as long as its object lives. The tests
    // that use this run no frames, and the rows come from SetTable instead of an asset.
    auto* t = world.CreateObject("StepDataTable")->AddComponent<StepDataTable>();
    t->SetTable({std::move(rows)});
    return *t;
  }
  engine::World world;
};

struct MaterialCase {
  int materials;
  std::optional<int> level;  // null: no row
  int remaining;
  bool result;
};

void ExpectMaterials(const StepDataTable& table, const MaterialCase& c) {
  // Both outputs start with values no lookup would give, so the checks show that they are written
  // even when the lookup fails: a null row and, with no level reached, 0 remaining. The made-up
  // pointer is only there to be overwritten.
  const Row* row = reinterpret_cast<const Row*>(1);
  int remaining = -1;
  EXPECT_EQ(table.TryGetDataFromNumOfMaterial(c.materials, row, remaining), c.result)
      << c.materials << " materials";
  if (c.level) {
    ASSERT_NE(row, nullptr) << c.materials << " materials";
    EXPECT_EQ(row->Level, *c.level) << c.materials << " materials";
  } else {
    EXPECT_EQ(row, nullptr) << c.materials << " materials";
  }
  EXPECT_EQ(remaining, c.remaining) << c.materials << " materials";
}

TEST_F(DataTableTest, MaterialsReachTheHighestAffordableLevel) {
  // Costs add up from level to level: level 2 takes 0 + 3 = 3 materials and level 3 takes 3 + 5 =
  // 8, so 100 leaves 92. With 2 the top stays at level 1 and keeps both, and -1 does not even
  // cover the cost of 0.
  const StepDataTable& t = Steps({{1, 0, 1.0f}, {2, 3, 1.2f}, {3, 5, 1.5f}});
  for (const MaterialCase& c :
       {MaterialCase{0, 1, 0, true}, MaterialCase{2, 1, 2, true}, MaterialCase{3, 2, 0, true},
        MaterialCase{100, 3, 92, true}, MaterialCase{INT_MAX, 3, INT_MAX - 8, true},
        MaterialCase{-1, std::nullopt, 0, false}})
    ExpectMaterials(t, c);
}

// In the first table 3 materials fall short of the first cost of 4, so there is no row. With the
// gap, 10 - 1 - 1 leaves 8, yet the result is false. In the last, the sum after level 3 is INT_MAX
// + INT_MAX + INT_MIN = INT_MAX - 1, which leaves 1; the scan therefore goes on past a level it
// cannot afford, since a later sum may be lower.
TEST_F(DataTableTest, MaterialsBelowTheFirstCostOrAGapInTheLevelsFail) {
  ExpectMaterials(Steps({{1, 4, 1.0f}, {2, 3, 1.2f}}), {3, std::nullopt, 0, false});
  // Level 3 is missing: the scan stops there, keeping what level 2 gave.
  ExpectMaterials(Steps({{1, 1, 1.0f}, {2, 1, 1.1f}, {4, 1, 1.3f}}), {10, 2, 8, false});
  // Sums beyond an int are exact: level 2 is out of reach, not wrapped round to a negative sum.
  ExpectMaterials(Steps({{1, INT_MAX, 1.0f}, {2, INT_MAX, 1.0f}, {3, INT_MIN, 1.0f}}),
                  {INT_MAX, 3, 1, true});
}

TEST_F(DataTableTest, LevelLookups) {
  // The rows are out of order and level 2 appears twice, so neither the lowest and highest level
  // nor a lookup may rely on sorted, unique rows.
  const StepDataTable& t = Steps({{2, 5, 1.2f}, {1, 0, 1.0f}, {2, 9, 9.0f}});
  EXPECT_EQ(t.MinLevel(), 1);
  EXPECT_EQ(t.MaxLevel(), 2);
  const Row* row = nullptr;
  ASSERT_TRUE(t.TryGetDataFromLevel(2, row));
  EXPECT_EQ(row->NumOfMaterial, 5);  // the first of two rows of the same level
  ASSERT_TRUE(t.TryGetNextDataFromLevel(1, row));
  EXPECT_EQ(row->Level, 2);
  EXPECT_FALSE(t.TryGetNextDataFromLevel(t.MaxLevel(), row));
  EXPECT_EQ(row, nullptr);
  // The level after INT_MAX does not fit an int, so this must fail without wrapping round to a
  // negative level.
  EXPECT_FALSE(t.TryGetNextDataFromLevel(INT_MAX, row));
  EXPECT_FALSE(t.TryGetDataFromLevel(3, row));
  EXPECT_EQ(row, nullptr);
}

TEST_F(DataTableTest, AnEmptyOrUnloadedTableAnswersNothing) {
  // No frame has run, so the load cannot have finished; lookups made too early return false
  // instead of waiting.
  auto* unloaded = world.CreateObject("StepDataTable")->AddComponent<StepDataTable>();
  const Row* row = nullptr;
  int remaining = 0;
  EXPECT_FALSE(unloaded->IsLoadComplete());
  EXPECT_FALSE(unloaded->TryGetDataFromLevel(1, row));
  EXPECT_FALSE(unloaded->TryGetDataFromNumOfMaterial(5, row, remaining));

  const StepDataTable& empty = Steps({});
  EXPECT_TRUE(empty.IsLoadComplete());
  // With no rows the lowest level is above the highest, so a loop from one to the other runs zero
  // times.
  EXPECT_EQ(empty.MinLevel(), INT_MAX);
  EXPECT_EQ(empty.MaxLevel(), INT_MIN);
  EXPECT_FALSE(empty.TryGetDataFromLevel(1, row));
  EXPECT_FALSE(empty.TryGetDataFromNumOfMaterial(5, row, remaining));
}

TEST_F(DataTableTest, BothTablesLoadFromTheAssetsOnALaterFrame) {
  auto* steps = world.CreateObject("StepDataTable")->AddComponent<StepDataTable>();
  auto* powers = world.CreateObject("PowerDataTable")->AddComponent<PowerDataTable>();
  // One frame is too early and three are enough, so code that uses a table has to check
  // IsLoadComplete first.
  world.RunFrames(1);
  EXPECT_FALSE(steps->IsLoadComplete());
  world.RunFrames(2);
  ASSERT_TRUE(steps->IsLoadComplete());
  ASSERT_TRUE(powers->IsLoadComplete());
  EXPECT_EQ(steps->MinLevel(), 1);
  EXPECT_EQ(powers->MinLevel(), 1);
  // The two tables must end at the same level, or a top at the last step would have no power row
  // to match.
  EXPECT_EQ(steps->MaxLevel(), powers->MaxLevel());
  const PowerDataTable::Data* power = nullptr;
  ASSERT_TRUE(powers->TryGetDataFromLevel(powers->MaxLevel(), power));
  EXPECT_GT(power->Power, 0.0f);
  EXPECT_TRUE(DataTableImport::GetTableData(DataTableImport::Table::StepData).has_value());
}

// The order of the members matters: the guard is built from the folder's path, and it is destroyed
// first, while the folder still exists. The folder starts without any tables, so a test sees only
// what it writes.
class BrokenTableTest : public DataTableTest {
 protected:
  TempFolder folder_;
  testsupport::AssetsDirGuard assets_{folder_.Path()};
};

TEST_F(BrokenTableTest, ABadTableNeverCompletesAndNamesFileAndFault) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // null: no file
    const char* fault;
  };
  // The fault has to lead to the spot: the syntax case lacks its colon on the third line, and row
  // paths count from 0, so /Elements/1 is the second row.
  const Case cases[] = {
      {"missing", std::nullopt, "not found"},
      {"empty", "", "line 1, column 1"},
      {"syntax", "{\"Elements\": [\n  {\"Level\": 1},\n  {\"Level\" 2}\n]}", "line 3, column"},
      {"wrong type", R"({"Elements": [{"Level": 1}, {"Level": "two"}]})",
       "/Elements/1/Level: expected an integer, found string"},
      {"fraction", R"({"Elements": [{"Level": 1.5}]})", "/Elements/0/Level"},
      {"row not an object", R"({"Elements": [3]})", "/Elements/0: expected an object"},
      {"no rows key", R"({"Rows": []})", "\"Elements\" is missing"},
      {"not an object", R"([{"Level": 1}])", "expected an object, found array"},
  };
  for (const auto& c : cases) {
    std::error_code ec;
    // Clears away the text of the case before; the error code overload keeps a failed removal from
    // throwing.
    std::filesystem::remove(folder_.Path() / "DataTable" / "StepDataTable.json", ec);
    if (c.text) folder_.Write("DataTable/StepDataTable.json", *c.text);
    engine::LogCapture log;
    auto* t = world.CreateObject("StepDataTable")->AddComponent<StepDataTable>();
    // A good table is complete after three frames, so five rule out that this one is merely late.
    world.RunFrames(5);
    EXPECT_FALSE(t->IsLoadComplete()) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Error, "DataTable/StepDataTable"), 1) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault)) << c.name;
    // No race can start without it: the error screen and the exit code name it.
    EXPECT_TRUE(t->IsLoadFailed()) << c.name;
    const auto& blocking = settings::CurrentBlockingDataFault();
    ASSERT_TRUE(blocking) << c.name;
    EXPECT_EQ(blocking->path, "DataTable/StepDataTable") << c.name;
    // The blocking fault is shared by the whole process; left in place, it would satisfy the check
    // of the next case even if that case reported nothing.
    settings::ClearDataFaultsForTesting();
    world.Destroy(&t->Owner());
    world.RunFrames(1);
  }
}

// An empty row list is a valid table and completes, unlike a missing "Elements" key, but every
// lookup in it still fails.
TEST_F(BrokenTableTest, ATableWithoutRowsCompletesWithAWarning) {
  folder_.Write("DataTable/StepDataTable.json", R"({"Elements": []})");
  engine::LogCapture log;
  auto* t = world.CreateObject("StepDataTable")->AddComponent<StepDataTable>();
  world.RunFrames(3);
  EXPECT_TRUE(t->IsLoadComplete());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "DataTable/StepDataTable: the table has no rows"));
  const StepDataTable::Data* row = nullptr;
  EXPECT_FALSE(t->TryGetDataFromLevel(1, row));
}

TEST_F(BrokenTableTest, MissingKeysAreZeroAndUnknownKeysIgnored) {
  folder_.Write("DataTable/PowerDataTable.json",
                R"({"Elements": [{"Level": 2, "Power": 3, "Note": "x"}, {"Power": 1.5}]})");
  auto* t = world.CreateObject("PowerDataTable")->AddComponent<PowerDataTable>();
  world.RunFrames(3);
  ASSERT_TRUE(t->IsLoadComplete());
  // The second row has no Level and so counts as level 0, which makes it the lowest and lets the
  // lookup of 0 find its power of 1.5. The unknown "Note" does not stop the load.
  EXPECT_EQ(t->MinLevel(), 0);
  EXPECT_EQ(t->MaxLevel(), 2);
  const PowerDataTable::Data* row = nullptr;
  ASSERT_TRUE(t->TryGetDataFromLevel(0, row));
  EXPECT_FLOAT_EQ(row->Power, 1.5f);
  EXPECT_FLOAT_EQ(row->TiltReturnTime, 0.0f);
}

}  // namespace
