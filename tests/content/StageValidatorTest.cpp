// The stage validator: the shipped assets pass, and each broken rule gives its own line naming
// the file and the place.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/StageValidator.h"
#include "engine/core/Resources.h"

namespace {
using nlohmann::json;
using StageSettings::StageValidator;

// The smallest set of files the validator accepts, built afresh on each call so that a test can
// break its own copy. The numbers hang together: the section template's 2 and 3 make 6 material
// points, which the counts 3 and 3 use up exactly; its 2 connection points carry one bridge for
// each racer; step levels 1 to 3 each have a power row; both languages hold the same keys.
// Changing one of these values can alter the expected lines of many rows in the case table.
std::map<std::string, json> ValidAssets() {
  // In these braces a list becomes a JSON object when each of its items is a pair that starts with
  // a string, and an array otherwise. So {{"Type", "Wall"}} is an object with one member, while
  // {"S/1"} and {2, 3} are arrays.
  return {
      {"Templates/Section", {{"MaterialInstanceNum", {2, 3}}, {"BridgeConnectionPointNum", 2}}},
      {"DataTable/StepDataTable",
       {{"Elements",
         {{{"Level", 1}, {"NumOfMaterial", 1}, {"SizeMagnification", 1.0}},
          {{"Level", 2}, {"NumOfMaterial", 2}, {"SizeMagnification", 1.1}},
          {{"Level", 3}, {"NumOfMaterial", 2}, {"SizeMagnification", 1.2}}}}}},
      {"DataTable/PowerDataTable",
       {{"Elements",
         {{{"Level", 1}, {"Power", 8}, {"TiltReturnTime", 0.4}},
          {{"Level", 2}, {"Power", 9}, {"TiltReturnTime", 0.5}},
          {{"Level", 3}, {"Power", 10}, {"TiltReturnTime", 0.6}}}}}},
      {"Stages/BridgePasserData",
       {{"BridgePasserBaseColorList", {{0, 0, 255, 255}, {255, 0, 0, 255}}},
        {"BridgePasserAccentColorList", {{0, 0, 128, 255}, {128, 0, 0, 255}}}}},
      {"Stages/StageList", {{"Stages", {"S/1"}}}},
      {"S/1",
       {{"PlayerData", {{"PlayerTemplate", "Prefabs/SpinningTop/Player"}}},
        {"Com1Data", {{"ComTemplate", "Prefabs/SpinningTop/Com"}}},
        {"SectionDataList",
         {{{"MaterialInstanceNumList", {3, 3}},
           {"BridgeDataList",
            {{{"Type", "Wall"},
              {"BridgePasser", "Player"},
              {"WallTemplate", "Prefabs/Stage/Wall"},
              {"WallInstanceInterval", 3},
              {"WallStepList", {1}}},
             {{"Type", "Enemy"},
              {"BridgePasser", "Com1"},
              {"EnemyTemplate", "Prefabs/Stage/Enemy"},
              {"EnemyInstanceInterval", 3},
              {"EnemyLevelList", {1}}}}}}}}}},
      {"Text/en", {{"a", "A"}, {"b", "B"}}},
      {"Text/ja", {{"a", "ア"}, {"b", "ビ"}}},
  };
}

// Runs the validator on files held in memory. Each value is written out as JSON text first, so the
// validator parses it itself, just as it must with the broken text of the syntax test. The reader
// keeps its own copy of the texts and does not depend on this function's locals.
std::vector<std::string> Validate(const std::map<std::string, json>& files) {
  std::map<std::string, std::string> texts;
  for (const auto& [path, value] : files) texts[path] = value.dump();
  return StageValidator::Validate([texts](std::string_view path) -> std::optional<std::string> {
    const auto it = texts.find(std::string(path));
    // No value, as opposed to some text, is how the reader says that a file does not exist; the
    // rows that drop a file rely on it to get their "missing" line.
    if (it == texts.end()) return std::nullopt;
    return it->second;
  });
}

// The first bridge of the only section, the Player's wall. The bridge at index 1 is Com1's enemy
// bridge, so the order in ValidAssets() matters to the pointers below.
constexpr const char* kBridge0 = "/SectionDataList/0/BridgeDataList/0";

// One row of the table: a single change to the valid files and the complete list of lines it must
// bring, in order.
struct Case {
  // A key of ValidAssets(). A misspelt one would add a new entry to the map and leave the intended
  // file unbroken.
  const char* file;
  std::string pointer;  // the value to replace; empty: the whole file (null: drop it)
  json value;
  std::string expected;   // the fault line
  std::string also = {};  // a second line the same fault brings
};

// The ground the case table stands on: a fault in the unbroken files would also turn up in its
// rows, which compare the full list of lines.
TEST(StageValidatorTest, SoundDataHasNoFaults) {
  EXPECT_TRUE(Validate(ValidAssets()).empty());
}

TEST(StageValidatorTest, TheShippedAssetsHaveNoFaults) {
  // Reads the real asset folder, so an edit to the game's data alone can make this test fail.
  const auto faults = StageValidator::ValidateFolder(engine::Resources::AssetsDir());
  // The message is only evaluated when the check fails, and the list then has a first element, so
  // front() is never called on an empty one.
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// Rows mostly sit just past a limit: 257 entries where 256 are allowed, 101 where 100 are, a speed
// scale of 4.5 where 4 is the top. They also fix what must stay unsaid. Counts 7 and 0 expect no
// line about winning, although counts 3 and 1 do, so faults in the data are expected to hold back
// the check for a winner. A list of 101 empty sections expects the one line about its length and
// none about the sections.
TEST(StageValidatorTest, EachBrokenRuleGivesOneLine) {
  // A std::string, because two character pointers cannot be joined with +.
  const std::string b0 = kBridge0;
  // Numbers in the expected lines follow the validator's own formatting, not the JSON text:
  // 2147483647 is expected as 2.14748e+09, six significant digits. A row gives a second line only
  // where one change breaks two rules: passer 3 on the first bridge is no racer, and it also
  // leaves the Player without a bridge.
  const Case cases[] = {
      {"S/1",
       "/SectionDataList/0/MaterialInstanceNumList",
       {7, 0},
       "S/1: /SectionDataList/0/MaterialInstanceNumList/0: count 7 is above the section's 6 "
       "material points",
       "S/1: /SectionDataList/0/MaterialInstanceNumList: counts add up to 7, above the "
       "section's 6 material points; the computer would get fewer"},
      {"S/1",
       "/SectionDataList/0/MaterialInstanceNumList",
       {4, 4},
       "S/1: /SectionDataList/0/MaterialInstanceNumList: counts add up to 8, above the "
       "section's 6 material points; the computer would get fewer"},
      {"S/1",
       "/SectionDataList/0/MaterialInstanceNumList",
       {3},
       "S/1: /SectionDataList/0/MaterialInstanceNumList: needs one count per racer (2), has 1"},
      {"S/1",
       "/SectionDataList/0/BridgeDataList/2",
       {{"Type", "Wall"}},
       "S/1: /SectionDataList/0/BridgeDataList/2: bridge entry 2 has no connection point (the "
       "section has 2)"},
      {"S/1", "/SectionDataList/0/BridgeDataList/1/BridgePasser", "Player",
       "S/1: /SectionDataList/0/BridgeDataList: no bridge for Com1: the computer cannot leave "
       "the section"},
      {"S/1", b0 + "/WallInstanceInterval", -1,
       "S/1: " + b0 + "/WallInstanceInterval: -1 is outside 0 to 100"},
      {"S/1", b0 + "/WallInstanceInterval", 1e30,
       "S/1: " + b0 + "/WallInstanceInterval: 1e+30 is outside 0 to 100"},
      {"S/1",
       "/PlayerData/InstancePosOffset",
       {0, 1e30, 0},
       "S/1: /PlayerData/InstancePosOffset/1: 1e+30 is outside -1000 to 1000"},
      {"S/1", b0 + "/WallStepList", json(std::vector<int>(257, 1)),
       "S/1: " + b0 + "/WallStepList: a list of 257, more than the 256 allowed"},
      {"S/1", "/SectionDataList", json(std::vector<json>(101, json::object())),
       "S/1: /SectionDataList: a list of 101, more than the 100 allowed"},
      {"S/1", b0 + "/WallStepList/1", 5,
       "S/1: " + b0 + "/WallStepList/1: wall step 5 is not in the step table"},
      {"S/1", "/SectionDataList/0/BridgeDataList/1/EnemyLevelList/0", 3,
       "S/1: /SectionDataList/0/BridgeDataList/1/EnemyLevelList/0: enemy level 3 can never be "
       "broken: a top must be above it and the highest step is 3"},
      {"S/1", b0 + "/WallTemplate", "Prefabs/Stage/Enemy",
       "S/1: " + b0 +
           "/WallTemplate: template \"Prefabs/Stage/Enemy\" builds an enemy, a wall is needed "
           "here"},
      {"S/1", "/PlayerData/PlayerTemplate", "Prefabs/Top",
       "S/1: /PlayerData/PlayerTemplate: unknown template \"Prefabs/Top\""},
      {"S/1", b0 + "/Type", 5, "S/1: " + b0 + ": bridge type 5 is neither Wall (0) nor Enemy (1)"},
      {"S/1", b0 + "/BridgePasser", 3,
       "S/1: " + b0 + "/BridgePasser: racer 3 is neither Player (0) nor Com1 (1)",
       "S/1: /SectionDataList/0/BridgeDataList: no bridge for Player: the player cannot leave "
       "the section"},
      {"S/1", "/Com1Data/MoveSpeedScale", 0,
       "S/1: /Com1Data/MoveSpeedScale: speed scale 0 is outside 0.25 to 4"},
      {"S/1", "/Com1Data/MoveSpeedScale", 4.5,
       "S/1: /Com1Data/MoveSpeedScale: speed scale 4.5 is outside 0.25 to 4"},
      {"S/1", "/Com1Data/MoveSpeedScale", "fast",
       "S/1: /Com1Data/MoveSpeedScale: expected a number, found string"},
      {"S/1", "/Com1Data/CatchUpStrength", -0.1,
       "S/1: /Com1Data/CatchUpStrength: catch-up strength -0.1 is outside 0 to 0.9"},
      {"S/1", "/Com1Data/CatchUpStrength", 1,
       "S/1: /Com1Data/CatchUpStrength: catch-up strength 1 is outside 0 to 0.9"},
      {"S/1", "/Com1Data/CatchUpEaseStrength", 0.95,
       "S/1: /Com1Data/CatchUpEaseStrength: catch-up easing strength 0.95 is outside 0 to 0.9"},
      {"S/1", "/Com1Data/CatchUpRange", 0,
       "S/1: /Com1Data/CatchUpRange: catch-up range 0 is outside 1 to 600"},
      {"S/1", "/SectionDataList", json::array(),
       "S/1: /SectionDataList: a stage needs at least one section"},
      {"S/1", b0 + "/WallStepList", "1, 2",
       "S/1: " + b0 + "/WallStepList: expected an array, found string"},
      {"Stages/StageList", "/Stages", json::array(),
       "Stages/StageList: /Stages: the game needs at least one stage"},
      {"Stages/StageList", "/Stages/0", "S/2", "S/2: missing"},
      {"DataTable/StepDataTable",
       "/Elements/3",
       {{"Level", 1}, {"NumOfMaterial", 5}, {"SizeMagnification", 3}},
       "DataTable/StepDataTable: /Elements/3: level 1 appears twice; only the first row is used"},
      {"DataTable/StepDataTable", "/Elements/0/NumOfMaterial", -2,
       "DataTable/StepDataTable: /Elements/0/NumOfMaterial: -2 is outside 0 to 100000"},
      {"DataTable/StepDataTable", "/Elements/0/NumOfMaterial", 2147483647,
       "DataTable/StepDataTable: /Elements/0/NumOfMaterial: 2.14748e+09 is outside 0 to 100000"},
      {"DataTable/StepDataTable", "/Elements/1/SizeMagnification", 0,
       "DataTable/StepDataTable: /Elements/1/SizeMagnification: 0 is outside 0.01 to 100"},
      {"DataTable/PowerDataTable", "/Elements/1/Power", 1e30,
       "DataTable/PowerDataTable: /Elements/1/Power: 1e+30 is outside 0 to 1000"},
      {"DataTable/PowerDataTable", "/Elements/2/Level", 0,
       "DataTable/PowerDataTable: level 3 of the step table has no power row"},
      {"Stages/BridgePasserData",
       "/BridgePasserBaseColorList",
       {{1, 2, 3, 4}},
       "Stages/BridgePasserData: /BridgePasserBaseColorList: needs one colour per racer (2), "
       "has 1"},
      {"Stages/BridgePasserData", "/BridgePasserBaseColorList",
       json{{9, 9, 9, 255}, {9, 9, 9, 255}},
       "Stages/BridgePasserData: /BridgePasserBaseColorList: the two racers have one colour: their "
       "bridges and materials look alike"},
      {"Templates/Section", "", nullptr, "Templates/Section: missing"},
      {"Stages/StageList", "/Stages", json(std::vector<std::string>(1000, "S/1")),
       "Stages/StageList: /Stages: a list of 1000, more than the 999 allowed"},
      {"Text/en", "", nullptr, "Text/en: missing"},
      {"Text/en", "/a", 5, "Text/en: /a: expected a text, found number",
       "Text/en: no text \"a\" (the key would show)"},
      {"Text/ja", "/c", "C", "Text/en: no text \"c\" (the key would show)"},
      {"Text/ja", "", json::array(), "Text/ja: expected an object of key to text, found array"},
      // Winnable only by a racer that picks up every material, or not at all.
      {"S/1",
       "/SectionDataList/0/MaterialInstanceNumList",
       {2, 3},
       "S/1: Player needs 100% of the materials to win; at most 90% may be needed"},
      {"S/1",
       "/SectionDataList/0/MaterialInstanceNumList",
       {3, 1},
       "S/1: Com1 cannot win even with every material"},
  };
  for (const auto& c : cases) {
    // A new set for each row, so that no change carries over into the next one.
    auto files = ValidAssets();
    // The pointer branch also adds what is not there yet. A missing member such as
    // /Com1Data/MoveSpeedScale is created, and an index equal to the array's length appends:
    // /Elements/3 becomes the fourth row of a table of three. A null with a pointer is stored as
    // null; it removes the file only when the pointer is empty.
    if (c.pointer.empty() && c.value.is_null())
      files.erase(c.file);
    else if (c.pointer.empty())
      files[c.file] = c.value;
    else
      files[c.file][json::json_pointer(c.pointer)] = c.value;
    std::vector<std::string> lines{c.expected};
    if (!c.also.empty()) lines.push_back(c.also);
    // Compares the whole list, so an extra line, a lost one or a changed order fails the row. The
    // loop then goes on, and the expected line in the message tells which row it was.
    EXPECT_EQ(Validate(files), lines) << c.expected;
  }
}

// Levels 1, 2 and 9 leave six levels out, yet one line, "3 to 8", is expected instead of six.
TEST(StageValidatorTest, AGapInTheStepTableIsReportedOnceAsARange) {
  auto files = ValidAssets();
  files["DataTable/StepDataTable"]["/Elements/2/Level"_json_pointer] = 9;
  // The power table gets the same change; otherwise level 9 of the step table would have no power
  // row and bring a line of its own.
  files["DataTable/PowerDataTable"]["/Elements/2/Level"_json_pointer] = 9;
  EXPECT_EQ(Validate(files),
            std::vector<std::string>{"DataTable/StepDataTable: levels 3 to 8 are missing (levels "
                                     "run from 1 without gaps)"});
}

TEST(StageValidatorTest, ASyntaxErrorNamesLineAndColumn) {
  // Calls the validator directly, since the helper above writes out parsed values and cannot
  // produce broken JSON. The comma before the closing bracket stands on the second line of the
  // text, where a further element would have to follow.
  const auto faults = StageValidator::Validate([](std::string_view path) {
    return std::optional<std::string>(path == "Stages/StageList" ? "{\n\"Stages\": [\"a\",]\n}"
                                                                 : "");
  });
  // Stops the test here when there are no faults at all, as the search below would have nothing to
  // look through.
  ASSERT_FALSE(faults.empty());
  // Searches the list instead of comparing it, so faults from the other paths and their order do
  // not matter.
  EXPECT_NE(std::find_if(faults.begin(), faults.end(),
                         [](const std::string& line) {
                           // Only the start is compared: the column and the parser's own wording
                           // come after it and may change without failing the test.
                           return line.starts_with("Stages/StageList: parse error at line 2");
                         }),
            faults.end());
}

TEST(StageValidatorTest, AFolderThatDoesNotExistIsOneFault) {
  // The path comes back as it was passed in, and this single line replaces a "missing" line for
  // each file. The folder must not exist below the directory the tests run in.
  EXPECT_EQ(StageValidator::ValidateFolder("no/such/folder"),
            std::vector<std::string>{"no/such/folder: not a folder"});
}

}  // namespace
