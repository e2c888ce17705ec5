// The schemas --schema writes, checked against the shipped data: every data file has exactly one
// schema and conforms to it, the marks show up as labels and help, and faults are caught.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/AuthoringSchema.h"
#include "engine/core/Log.h"
#include "util/JsonSchemaCheck.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A missing or empty file ends up as an empty string, which the parser rejects with an exception,
// so the test fails instead of carrying on with no data.
json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

// fileMatch rules: a path is in when a pattern takes it and no "!" pattern leaves it out.
bool Matches(const std::vector<std::string>& patterns, const std::string& path) {
  bool in = false;
  for (const std::string& p : patterns) {
    const bool negated = !p.empty() && p.front() == '!';
    const std::string glob = negated ? p.substr(1) : p;
    if (fnmatch(glob.c_str(), path.c_str(), FNM_PATHNAME) != 0) continue;
    if (negated) return false;
    in = true;
  }
  return in;
}

// Writes the schemas into a temporary folder and reads them back through their index, so the tests
// see what an editor would. Each index entry becomes a pair of path patterns and parsed schema.
class AuthoringSchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    // Tests of this suite run as separate processes at once: a folder each.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / (std::string("spinrace_schemas_") + info->name());
    fs::remove_all(dir);
    // A fatal assertion, as there would be no index to read after a failed write.
    ASSERT_TRUE(content::WriteAuthoringSchemas(dir));
    for (const json& entry : ReadJson(dir / "index.json")) {
      std::vector<std::string> patterns;
      for (const json& m : entry["fileMatch"]) {
        std::string p = m.get<std::string>();
        // The index speaks from the repository root; the assets folder is what is checked here.
        const bool negated = p.front() == '!';
        // The sign comes off first so that the prefix can be checked and cut, then goes back on:
        // "!assets/Stages/a.json" becomes "!Stages/a.json". The 7 is the length of "assets/".
        p = p.substr(negated ? 1 : 0);
        EXPECT_EQ(p.rfind("assets/", 0), 0u) << p;
        patterns.push_back((negated ? "!" : "") + p.substr(7));
      }
      index.push_back({patterns, ReadJson(dir / entry["url"].get<std::string>())});
    }
  }
  void TearDown() override { fs::remove_all(dir); }

  // Returns the first schema whose patterns take the path. The reference points into the index, or
  // to a static null value when nothing matches, so it stays valid for the whole test.
  const json& SchemaOf(const std::string& relative) {
    for (const auto& [patterns, schema] : index)
      if (Matches(patterns, relative)) return schema;
    static const json none;
    return none;
  }

  fs::path dir;
  std::vector<std::pair<std::vector<std::string>, json>> index;
};

TEST_F(AuthoringSchemaTest, EveryShippedDataFileConformsToItsSchema) {
  const fs::path assets = SPINRACE_SOURCE_ASSETS;
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (entry.path().extension() != ".json") continue;
    const std::string relative = fs::relative(entry.path(), assets).generic_string();
    int matching = 0;
    // Each match counts as 1, so the sum shows both a file with no schema and one claimed by
    // several.
    for (const auto& [patterns, schema] : index) matching += Matches(patterns, relative);
    EXPECT_EQ(matching, 1) << relative << " should have exactly one schema";
    // Without exactly one schema there is no clear one to check against, so the file is skipped
    // after its failure is recorded.
    if (matching != 1) continue;
    for (const std::string& fault :
         util::CheckJsonSchema(ReadJson(entry.path()), SchemaOf(relative)))
      ADD_FAILURE() << relative << fault;
    ++checked;
  }
  // Guards against passing on an empty walk, for instance with a wrong assets folder.
  EXPECT_GT(checked, 30);
}

TEST_F(AuthoringSchemaTest, MarksBecomeLabelsHelpAndReadOnlyFlags) {
  const json& stage = SchemaOf("Stages/Stage01.json");
  const json& sections = stage["properties"]["SectionDataList"];
  EXPECT_EQ(sections["description"],
            "【区画の設定一覧】\r\n最初の区画はスタート地点\r\nゴールは最後の区画の後に自動的に生成"
            "されます");
  EXPECT_EQ(sections["x-helpType"], "Info");
  // The titles count from one while the array counts from zero: index 2 is section 3.
  EXPECT_EQ(sections["items"][0]["title"], "区画 1");
  EXPECT_EQ(sections["items"][2]["title"], "区画 3");
  // Entries beyond the individually titled ones are described by additionalItems, and the fields
  // of a section are read from there.
  const json& section = sections["additionalItems"]["properties"];
  EXPECT_EQ(section["MaterialInstanceNumList"]["items"][1]["title"], "Com1");
  EXPECT_EQ(section["MaterialInstanceNumList"]["x-helpType"], "Warning");
  EXPECT_EQ(section["BridgeDataList"]["items"][0]["title"], "Left");
  EXPECT_TRUE(SchemaOf("Sounds/SEParam.json")["properties"]["m_SoundEffects"]["properties"].contains(
      "SpinningTopCollide"));
  EXPECT_EQ(
      SchemaOf("Tops/ComParam.json")["properties"]["m_BridgeEnemyKnockBackData"]["description"],
      "吹き飛びに関するパラメータ");

  // Runtime mirrors are marked for display only.
  const auto state =
      content::WithInspectorMarks({{"type", "integer"}}, "GameManager", "m_CurrentState");
  EXPECT_EQ(state["readOnly"], true);
  EXPECT_EQ(content::WithInspectorMarks({}, "ButtonManager", "m_ActiveButton")["x-debugView"],
            true);
  // A field without marks gets its schema back as it was, here empty.
  EXPECT_EQ(content::WithInspectorMarks({}, "GameManager", "m_Other"), nlohmann::ordered_json{});
}

// Each case spoils one value in a fresh copy of a good stage: a wrong array length, an unknown
// name, a fraction for a whole number, an object for a list. Exactly one fault must come back, at
// the spoiled place.
TEST_F(AuthoringSchemaTest, BrokenStagesAreCaughtWhereTheyAreWrong) {
  const json& schema = SchemaOf("Stages/Stage01.json");
  const json good = ReadJson(fs::path(SPINRACE_SOURCE_ASSETS) / "Stages/Stage01.json");
  struct Case {
    const char* pointer;
    json value;
    const char* where;
  } cases[] = {
      {"/PlayerData/InstancePosOffset", json::array({1, 2}), "/PlayerData/InstancePosOffset"},
      {"/SectionDataList/0/BridgeDataList/1/BridgePasser", "Com2",
       "/SectionDataList/0/BridgeDataList/1/BridgePasser"},
      {"/SectionDataList/1/MaterialInstanceNumList/0", 2.5,
       "/SectionDataList/1/MaterialInstanceNumList/0"},
      {"/SectionDataList", json::object(), "/SectionDataList"},
  };
  // The untouched stage has to pass first, or the single faults below could not be put down to the
  // changes.
  EXPECT_TRUE(util::CheckJsonSchema(good, schema).empty());
  for (const Case& c : cases) {
    json broken = good;
    broken[json::json_pointer(c.pointer)] = c.value;
    const auto faults = util::CheckJsonSchema(broken, schema);
    ASSERT_EQ(faults.size(), 1u) << c.pointer;
    // Finding the text at position 0 makes this a prefix test, and the colon keeps a longer path
    // from passing as the expected one.
    EXPECT_EQ(faults[0].rfind(std::string(c.where) + ":", 0), 0u) << faults[0];
  }
  // A colour channel out of range, and a table without its rows.
  json colours = ReadJson(fs::path(SPINRACE_SOURCE_ASSETS) / "Stages/BridgePasserData.json");
  // Changes a single channel of the first colour, so one fault is expected.
  colours["BridgePasserBaseColorList"][0][1] = 300;
  EXPECT_EQ(util::CheckJsonSchema(colours, SchemaOf("Stages/BridgePasserData.json")).size(), 1u);
  // A table indexed by every sound type that lacks the last one.
  json sounds = ReadJson(fs::path(SPINRACE_SOURCE_ASSETS) / "Sounds/SEParam.json");
  sounds["m_SoundEffects"].erase("ComMaterialGetting");
  EXPECT_EQ(util::CheckJsonSchema(sounds, SchemaOf("Sounds/SEParam.json")),
            std::vector<std::string>{"/m_SoundEffects: missing \"ComMaterialGetting\""});
  // A fault in the document itself is reported under the path "/".
  EXPECT_EQ(util::CheckJsonSchema(json::object(), SchemaOf("DataTable/StepDataTable.json")),
            std::vector<std::string>{"/: missing \"Elements\""});
}

}  // namespace
