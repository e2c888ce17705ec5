// Stage records: lookups by stage number, the bridge's derived values, racer colours, and reading
// stage files and the stage list (order kept, faults named by file and place).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "settings/BridgePasserData.h"
#include "settings/SectionTemplateData.h"
#include "settings/StageSettingsDataList.h"
#include "support/TempFolder.h"

namespace {
using namespace StageSettings;
using engine::LogLevel;
using Passer = GameDefine::BridgePasser;
using Type = BridgeData::BridgeType;

// Tests the stage, bridge, colour and section records on three levels: filled in by hand, parsed
// from JSON text, and loaded through a data source. A data source is a function from a resource
// path without extension to the file's text, or nullopt where there is no such file; MapSource
// builds one over an in-memory map that the returned lambda owns. Parse gathers faults in the
// JsonFaults passed in and gives no record when there are some. Load logs the faults as errors and
// falls back to defaults, so its tests open a LogCapture first. The last two tests read real files
// instead.
settings::DataSource MapSource(std::map<std::string, std::string> files) {
  return [files = std::move(files)](std::string_view path) -> std::optional<std::string> {
    // The map's default ordering compares std::string keys, so the string_view has to be copied
    // into a string before the search.
    const auto it = files.find(std::string(path));
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
}

TEST(StageSettingsDataListTest, StagesAreLookedUpFromOne) {
  StageSettingsDataList list;
  for (int i = 0; i < 3; ++i) {
    auto stage = std::make_shared<StageSettingsData>();
    // The section count marks the stage: stage number 3 sits at index 2 and has 3 sections, which
    // the lookup further down relies on.
    stage->m_SectionDataList.resize(i + 1);
    list.m_DataList.push_back(stage);
  }
  EXPECT_EQ(list.StageMax(), 3);
  // A non-null start value, not dereferenced, so that the nullptr check below shows a failed
  // lookup writes to `out`.
  const StageSettingsData* out = reinterpret_cast<const StageSettingsData*>(1);
  // With three stages, 0 and 4 lie just outside the valid numbers. For INT_MIN, `id - 1` would
  // overflow, so the range has to be checked before a number is turned into an index.
  for (int id : {0, 4, -1, INT_MIN}) {
    EXPECT_FALSE(list.TryGetStageSettingsData(id, out)) << id;
    EXPECT_EQ(out, nullptr) << id;
  }
  ASSERT_TRUE(list.TryGetStageSettingsData(1, out));
  EXPECT_EQ(out, list.m_DataList[0].get());
  ASSERT_TRUE(list.TryGetStageSettingsData(3, out));
  EXPECT_EQ(out->SectionDataList().size(), 3u);

  // A stage whose file could not be read keeps its number but cannot be played.
  list.m_DataList[1] = nullptr;
  // `out` still points at stage 3 from the lookup above, so the null afterwards comes from this
  // failed call.
  EXPECT_FALSE(list.TryGetStageSettingsData(2, out));
  EXPECT_EQ(out, nullptr);

  const StageSettingsDataList empty;
  EXPECT_EQ(empty.StageMax(), 0);
  EXPECT_FALSE(empty.TryGetStageSettingsData(1, out));
}

TEST(BridgeDataTest, OnlyTheListOfTheBridgeTypeCounts) {
  BridgeData b;
  // Both kinds of data are filled at once, with different intervals and lengths, so reading the
  // wrong list gives a wrong number instead of passing by chance.
  b.m_WallInstanceInterval = 3;
  b.m_WallStepList = {1, 2, 3};
  b.m_EnemyInstanceInterval = 5;
  b.m_EnemyLevelList = {4};
  // The number of instances is the length of the list, not its content: the enemy list {4} counts
  // as 1. Type 7 matches no enumerator and must give 0 for both values instead of falling through
  // to one of the lists.
  const struct {
    Type type;
    float interval;
    int num;
  } cases[] = {{Type::Wall, 3, 3}, {Type::Enemy, 5, 1}, {static_cast<Type>(7), 0, 0}};
  for (const auto& c : cases) {
    b.m_Type = c.type;
    EXPECT_EQ(b.InstanceInterval(), c.interval) << static_cast<int>(c.type);
    EXPECT_EQ(b.InstanceNum(), c.num) << static_cast<int>(c.type);
  }
}

TEST(BridgePasserDataTest, ARacerWithoutAColourGetsTransparentBlack) {
  BridgePasserData colours;
  // One colour covers Player, whose number is 0, and leaves Com1 past the end of the list. The
  // accent list stays empty, so even Player has no accent colour. The cast -1 further down needs a
  // lower bound check too.
  colours.m_BridgePasserBaseColorList = {{10, 20, 30, 255}};
  EXPECT_EQ(colours.GetBridgePasserBaseColor(Passer::Player), (engine::Rgba32{10, 20, 30, 255}));
  EXPECT_EQ(colours.GetBridgePasserBaseColor(Passer::Com1), (engine::Rgba32{0, 0, 0, 0}));
  EXPECT_EQ(colours.GetBridgePasserAccentColor(Passer::Player), (engine::Rgba32{0, 0, 0, 0}));
  EXPECT_EQ(colours.GetBridgePasserBaseColor(static_cast<Passer>(-1)),
            (engine::Rgba32{0, 0, 0, 0}));
}

TEST(StageFileTest, ReadsEveryFieldInOrder) {
  settings::JsonFaults faults;
  // The fractions (1.5, 0.25, 0.125, 2.5) are exact in binary, so the float fields can be compared
  // with EXPECT_EQ. Values differ between neighbouring fields, so that two swapped ones would
  // show.
  const auto stage = StageSettingsData::Parse(R"({
    "PlayerData": {"PlayerTemplate": "P", "InstancePosOffset": [-1.5, 0, 2]},
    "Com1Data": {"ComTemplate": "C", "InstancePosOffset": [1, 2, 3], "MoveSpeedScale": 1.5,
                 "CatchUpStrength": 0.25, "CatchUpEaseStrength": 0.125, "CatchUpRange": 12},
    "SectionDataList": [
      {"MaterialInstanceNumList": [12, 8, 5],
       "BridgeDataList": [
         {"Type": "Enemy", "BridgePasser": "Com1", "EnemyTemplate": "E",
          "EnemyInstanceInterval": 4, "EnemyLevelList": [3, 1, 2], "WallStepList": [9]},
         {"Type": 0, "BridgePasser": 0, "WallTemplate": "W", "WallInstanceInterval": 2.5,
          "WallStepList": [2]}]},
      {"Comment": "no bridges"}
    ]})",
                                              faults);
  // ASSERT rather than EXPECT, because the lines below dereference `stage`; on failure the summary
  // says what the parser disliked.
  ASSERT_TRUE(stage) << faults.Summary();
  EXPECT_EQ(stage->PlayerData().PlayerTemplate(), "P");
  EXPECT_EQ(stage->PlayerData().InstancePosOffset(), engine::Vec3(-1.5f, 0, 2));
  EXPECT_EQ(stage->Com1Data().ComTemplate(), "C");
  EXPECT_EQ(stage->Com1Data().InstancePosOffset(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(stage->Com1Data().MoveSpeedScale(), 1.5f);
  EXPECT_EQ(stage->Com1Data().CatchUpStrength(), 0.25f);
  EXPECT_EQ(stage->Com1Data().CatchUpEaseStrength(), 0.125f);
  EXPECT_EQ(stage->Com1Data().CatchUpRange(), 12.0f);
  ASSERT_EQ(stage->SectionDataList().size(), 2u);
  const SectionData& first = stage->SectionDataList()[0];
  EXPECT_EQ(first.MaterialInstanceNumList(), (std::vector<int>{12, 8, 5}));
  ASSERT_EQ(first.BridgeDataList().size(), 2u);
  const BridgeData& left = first.BridgeDataList()[0];
  // Enum fields take a name or a number: this bridge uses "Enemy" and "Com1", the second one uses
  // 0 for both and must come out as Wall and Player.
  EXPECT_EQ(left.Type(), Type::Enemy);
  EXPECT_EQ(left.BridgePasser(), Passer::Com1);
  EXPECT_EQ(left.EnemyTemplate(), "E");
  EXPECT_EQ(left.EnemyLevelList(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(left.InstanceInterval(), 4.0f);
  // Three enemy levels give 3; the one-entry WallStepList of the same bridge must not count.
  EXPECT_EQ(left.InstanceNum(), 3);
  const BridgeData& right = first.BridgeDataList()[1];
  EXPECT_EQ(right.Type(), Type::Wall);
  EXPECT_EQ(right.BridgePasser(), Passer::Player);
  EXPECT_EQ(right.InstanceInterval(), 2.5f);
  // The unknown key "Comment" is no fault, and a section without a bridge list gets an empty one.
  EXPECT_TRUE(stage->SectionDataList()[1].BridgeDataList().empty());
}

TEST(StageFileTest, WithoutAPaceTheRivalKeepsItsTemplatesSpeed) {
  settings::JsonFaults faults;
  // A rival with nothing but a template is a complete stage text: the missing player, sections and
  // pace fields raise no fault. The neutral pace is a factor of 1 and strengths of 0.
  const auto stage = StageSettingsData::Parse(R"({"Com1Data": {"ComTemplate": "C"}})", faults);
  ASSERT_TRUE(stage) << faults.Summary();
  EXPECT_EQ(stage->Com1Data().MoveSpeedScale(), 1.0f);
  EXPECT_EQ(stage->Com1Data().CatchUpStrength(), 0.0f);
  EXPECT_EQ(stage->Com1Data().CatchUpEaseStrength(), 0.0f);
}

// Files written before the easing had a field of its own keep easing off as hard as they push.
TEST(StageFileTest, WithoutAnEasingTheRivalEasesAsHardAsItPushes) {
  settings::JsonFaults faults;
  const auto stage = StageSettingsData::Parse(
      R"({"Com1Data": {"ComTemplate": "C", "CatchUpStrength": 0.6, "CatchUpRange": 2}})", faults);
  ASSERT_TRUE(stage) << faults.Summary();
  // The easing takes over the 0.6 of CatchUpStrength because its own field is absent. Where a file
  // gives both, as the 0.25 and 0.125 above, they stay apart.
  EXPECT_EQ(stage->Com1Data().CatchUpEaseStrength(), 0.6f);
}

TEST(StageFileTest, EveryFaultIsNamedByItsPlace) {
  settings::JsonFaults faults;
  // Parsing goes on after the first fault, so a single run reports the five mistakes in this text
  // together.
  EXPECT_FALSE(StageSettingsData::Parse(R"({
    "PlayerData": {"InstancePosOffset": [1, 2]},
    "SectionDataList": [
      {"MaterialInstanceNumList": [1, "x"],
       "BridgeDataList": [{"Type": "Bridge", "BridgePasser": "Com2", "WallInstanceInterval": "3"}]}
    ]})",
                                        faults));
  std::vector<std::string> lines;
  for (const auto& f : faults.Kept()) lines.push_back(f.ToString());
  // Comparing whole vectors pins the number and order of the faults as well as their wording.
  // PlayerData comes last although the text starts with it, so the order is that of the parser's
  // reading, not of the file. Places count from 0: "x" is the second entry and is named /1, while
  // the valid 1 before it stays unmentioned.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "/SectionDataList/0/MaterialInstanceNumList/1: expected an integer, found "
                       "string",
                       "/SectionDataList/0/BridgeDataList/0/Type: unknown name \"Bridge\" "
                       "(known: Wall, Enemy)",
                       "/SectionDataList/0/BridgeDataList/0/BridgePasser: unknown name \"Com2\" "
                       "(known: Player, Com1)",
                       "/SectionDataList/0/BridgeDataList/0/WallInstanceInterval: expected a "
                       "number, found string",
                       "/PlayerData/InstancePosOffset: expected [x, y, z], found an array of 2",
                   }));
}

TEST(StageFileTest, AFloodOfFaultsIsBounded) {
  std::string text = R"({"SectionDataList": [{"MaterialInstanceNumList": [)";
  // The comma goes before each entry but the first, since JSON allows no trailing comma and a
  // syntax error would hide the 5000 type faults.
  for (int i = 0; i < 5000; ++i) text += (i ? ",\"x\"" : "\"x\"");
  text += "]}]}";
  settings::JsonFaults faults;
  EXPECT_FALSE(StageSettingsData::Parse(text, faults));
  // Faults past the limit are still counted, though no longer stored. The summary spells out one
  // and counts the rest: 5000 - 1 = 4999.
  EXPECT_EQ(faults.Total(), 5000u);
  EXPECT_EQ(faults.Kept().size(), settings::JsonFaults::kMaxKept);
  EXPECT_NE(faults.Summary().find("(and 4999 more)"), std::string::npos);
}

TEST(SectionTemplateTest, AGridTooLargeToLayOutIsAFault) {
  const struct {
    const char* grid;
    bool ok;
  } cases[] = {{"[100, 100]", true},
               {"[100, 101]", false},
               {"[70000, 70000]", false},
               // The product does not fit an int.
               {"[65536, 65536]", false},
               {"[0, 70000]", true}};
  for (const auto& c : cases) {
    const std::string text = std::string(R"({"MaterialInstanceNum": )") + c.grid + "}";
    settings::JsonFaults faults;
    EXPECT_EQ(SectionTemplateData::Parse(text, faults).has_value(), c.ok) << c.grid;
    if (!c.ok) {
      EXPECT_NE(faults.Summary().find("/MaterialInstanceNum: the material grid"), std::string::npos)
          << faults.Summary();
    }
  }

  // The game then builds its sections with the default grid and says why.
  engine::LogCapture log;
  const auto data = SectionTemplateData::Load(
      MapSource({{"Templates/Section", R"({"MaterialInstanceNum": [70000, 70000]})"}}));
  // 1 is the default, so none of the refused numbers reach the record.
  EXPECT_EQ(data.MaxMaterialInstanceNum(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Templates/Section: /MaterialInstanceNum: the material grid 70000 x "
                           "70000 has more than 10000 points"));
}

TEST(StageListTest, BadStageFilesKeepTheirNumberAndAreLogged) {
  engine::LogCapture log;
  // S/A is listed twice and makes two stages, 1 and 4. S/B has no file, and S/C has a stray
  // bracket: its third line is two spaces, `{` and `]`, which puts the error at column 4.
  const auto list = StageSettingsDataList::Load(MapSource({
      {"Stages/StageList", R"({"Stages": ["S/A", "S/B", "S/C", "S/A"]})"},
      {"S/A", R"({"SectionDataList": [{}]})"},
      {"S/C", "{\n  \"SectionDataList\": [\n  {]\n}"},
  }));
  // Unreadable stages still count, otherwise the last S/A would move from 4 to 2.
  EXPECT_EQ(list.StageMax(), 4);
  const StageSettingsData* out = nullptr;
  EXPECT_TRUE(list.TryGetStageSettingsData(1, out));
  EXPECT_FALSE(list.TryGetStageSettingsData(2, out));
  EXPECT_FALSE(list.TryGetStageSettingsData(3, out));
  EXPECT_TRUE(list.TryGetStageSettingsData(4, out));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "S/B: missing"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "S/C: parse error at line 3, column 4"));
}

TEST(StageListTest, AMissingOrBrokenListGivesNoStages) {
  // No file, a wrong top-level type, no "Stages" key, an empty list and a list with a non-string.
  // In the last one the 3 spoils the whole list: a stage whose file is missing still counts, so
  // keeping "A" would give 1, not 0.
  for (const auto& files :
       {std::map<std::string, std::string>{},
        std::map<std::string, std::string>{{"Stages/StageList", "[]"}},
        std::map<std::string, std::string>{{"Stages/StageList", "{}"}},
        std::map<std::string, std::string>{{"Stages/StageList", R"({"Stages": []})"}},
        std::map<std::string, std::string>{{"Stages/StageList", R"({"Stages": ["A", 3]})"}}}) {
    // A new capture for each list, so that an earlier error cannot satisfy the check.
    engine::LogCapture log;
    EXPECT_EQ(StageSettingsDataList::Load(MapSource(files)).StageMax(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Stages/StageList"));
  }
}

TEST(StageListTest, TheShippedStagesAndColoursLoadFromTheAssetsFolder) {
  engine::LogCapture log;
  const auto list = StageSettingsDataList::Shipped();
  // A lower bound, so adding stages does not break the test.
  EXPECT_GE(list->StageMax(), 6);
  for (int id = 1; id <= list->StageMax(); ++id) {
    const StageSettingsData* out = nullptr;
    EXPECT_TRUE(list->TryGetStageSettingsData(id, out)) << id;
  }
  const auto colours = BridgePasserData::Shipped();
  EXPECT_NE(colours->GetBridgePasserBaseColor(Passer::Player),
            colours->GetBridgePasserBaseColor(Passer::Com1));
  const auto section = SectionTemplateData::Load(settings::ResourceDataSource());
  // 1 is also what a failed load gives, so a larger value shows the file was really read.
  EXPECT_GT(section.MaxMaterialInstanceNum(), 1);
  // Failed loads log an error and carry on with defaults, so this count catches a fallback the
  // checks above would miss.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(StageListTest, FilesAreReadFromAFolderWithTheResourceExtensions) {
  TempFolder folder;
  folder.Write("A/one.json", "1");
  folder.Write("A/two.txt", "2");
  folder.Write("A/three", "3");
  const auto source = settings::FolderDataSource(folder.Path());
  // The caller leaves the extension off; the source finds .json and .txt files as well as a file
  // with none.
  EXPECT_EQ(source("A/one"), "1");
  EXPECT_EQ(source("A/two"), "2");
  EXPECT_EQ(source("A/three"), "3");
  EXPECT_EQ(source("A/four"), std::nullopt);
  EXPECT_EQ(source("../A/one"), std::nullopt);  // stays inside the folder
  // Names the existing A/one by its full path. Joining a folder with an absolute path drops the
  // folder in std::filesystem, so such paths need a check of their own.
  EXPECT_EQ(source((folder.Path() / "A/one").string()), std::nullopt);
}

}  // namespace
