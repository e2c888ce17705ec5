// --validate looks at the templates' and tops' tuning too: each wrong value names its file and
// place, and the shipped tuning has none. Every table below sets one value of a copy of the
// shipped assets and expects exactly that fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "content/TuningCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Runs content::CheckTuningFiles on an assets folder and compares the lines it returns, one for
// each fault. A Case holds a file name without extension, a JSON pointer, the value to put there
// and the start of the expected line; ExpectOneFaultEach applies it to a temporary copy, so the
// real assets stay as they are. The tables rest on the first test: a fault in the unedited files
// would add a line to each case and fail them as well. A new row must break a single rule, since a
// value that trips two checks fails on the count.
struct Case {
  const char* file;
  const char* pointer;  // where in the file the value goes
  json value;
  std::string line;  // how the fault's line starts
};

void ExpectOneFaultEach(std::span<const Case> cases) {
  engine::log::SetConsoleEnabled(false);
  for (const auto& c : cases) {
    // Made inside the loop, so each case starts from an unedited copy and an earlier wrong value
    // cannot add a second line.
    TempFolder dir;
    fs::copy(engine::Resources::AssetsDir(), dir.Path(), fs::copy_options::recursive);
    const std::string name = std::string(c.file) + ".json";
    std::ifstream in(dir / name);
    json file = json::parse(in);
    // On a non-const json, operator[] with a pointer adds a key the file leaves out instead of
    // failing. A misspelt pointer therefore does not stop here; it shows up only in the checks
    // below.
    file[json::json_pointer(c.pointer)] = c.value;
    dir.Write(name, file.dump());
    const auto lines = content::CheckTuningFiles(dir.Path());
    // Exactly one line: none means the value was accepted, more means it upset another check too.
    // ASSERT leaves the function, which protects `lines[0]` below and also skips the remaining
    // cases.
    ASSERT_EQ(lines.size(), 1u) << c.file << " " << c.pointer << ": " << lines.size();
    // rfind with position 0 can match only at the very start, so this is a "starts with" test.
    // Rows may leave off the end of a line, such as the range.
    EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
  }
}

// Makes a JSON array of `n` equal elements, for lists that are too long while each entry is valid.
// A braced argument of string-first pairs, such as {{"time", 0}, {"count", 1}}, turns into an
// object, not an array.
json Copies(const json& element, size_t n) {
  return json(std::vector<json>(n, element));
}

TEST(TuningCheckTest, TheShippedTuningHasNoFaults) {
  engine::log::SetConsoleEnabled(false);
  // Reads the real folder directly, as nothing is changed here; on failure the first fault is
  // printed.
  const auto lines = content::CheckTuningFiles(engine::Resources::AssetsDir());
  EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : lines.front());
}

TEST(TuningCheckTest, ImpossibleSizesAreNamedByFileAndPlace) {
  engine::log::SetConsoleEnabled(false);
  // Unlike Case, this names a plain top-level key, so its rows cannot reach into nested values.
  struct SizeCase {
    const char* file;
    const char* key;
    nlohmann::json value;
    std::string line;
  };
  // Covers zero, negative, huge, empty and wrongly typed values. The lines print numbers with six
  // significant digits, so 2147483647 reads 2.14748e+09. In {1, 1e30, 1} the second component is
  // at fault, and places count from 0, hence /Size/1.
  const SizeCase cases[] = {
      {"Tops/SpinningTop", "BodyRadius", 0,
       "Data file Tops/SpinningTop: /BodyRadius: 0 is outside 0.05 to 50"},
      {"Tops/SpinningTop", "Drag", 1e30, "Data file Tops/SpinningTop: /Drag: 1e+30 is outside"},
      {"Templates/Bridge", "DeckWidth", -1, "Data file Templates/Bridge: /DeckWidth: -1 is"},
      {"Templates/SectionLayout", "FloorLength", 0,
       "Data file Templates/SectionLayout: /FloorLength: 0 is outside"},
      {"Templates/SectionLayout", "BridgeConnectionPointX", nlohmann::json::array(),
       "Data file Templates/SectionLayout: /BridgeConnectionPointX: a section needs at least one"},
      {"Templates/Wall", "Size", {1, 1e30, 1}, "Data file Templates/Wall: /Size/1: 1e+30"},
      {"Tops/ComParam", "m_MaxNumOfMaterial", 2147483647,
       "Data file Tops/ComParam: /m_MaxNumOfMaterial: 2.14748e+09 is outside 0 to 100000"},
      {"Tops/PlayerParam", "m_MoveSpeed", "fast",
       "Data file Tops/PlayerParam: /m_MoveSpeed: expected a number"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    fs::copy(engine::Resources::AssetsDir(), dir.Path(), fs::copy_options::recursive);
    const fs::path file = dir.Path() / (std::string(c.file) + ".json");
    std::ifstream in(file);
    nlohmann::json data = nlohmann::json::parse(in);
    // Replaces the whole value under the key, so a vector has to be given with its three
    // components.
    data[c.key] = c.value;
    dir.Write(std::string(c.file) + ".json", data.dump());
    const auto lines = content::CheckTuningFiles(dir.Path());
    // The count is checked before `lines[0]` is read, and a failure ends the test at this case.
    ASSERT_EQ(lines.size(), 1u) << c.file << " " << c.key << ": " << lines.size();
    EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
  }
}

// A rate or count this large overflows the emitter's integer arithmetic; bounds keep it playable.
TEST(TuningCheckTest, EffectNumbersOutOfRangeAreFaults) {
  // Pointers reach into nested lists: /emitters/0/bursts/0/count is the count of the first burst
  // of the first emitter. The 65 bursts are one more than the 64 allowed; each burst is valid by
  // itself, so the single fault is the length, reported at the list and not at an entry.
  const Case cases[] = {
      {"Effects/WallBreak", "/emitters/0/rateOverTime", 1e30,
       "Data file Effects/WallBreak: /emitters/0/rateOverTime: 1e+30 is outside 0 to 10000"},
      {"Effects/Celebration", "/emitters/1/maxParticles", 100000000,
       "Data file Effects/Celebration: /emitters/1/maxParticles: 1e+08 is outside 1 to 1000"},
      {"Effects/MaterialGetting", "/emitters/0/bursts/0/count", 2147483647,
       "Data file Effects/MaterialGetting: /emitters/0/bursts/0/count: 2.14748e+09 is outside"},
      {"Effects/MaterialGetting", "/emitters/0/bursts", Copies({{"time", 0}, {"count", 1}}, 65),
       "Data file Effects/MaterialGetting: /emitters/0/bursts: a list of 65, more than the 64"},
      {"Effects/SpinningTopCollide", "/emitters/0/lifetimeMax", -1,
       "Data file Effects/SpinningTopCollide: /emitters/0/lifetimeMax: -1 is outside 0 to 600"},
      {"Effects/SpinningTopPlayerLevelUp", "/emitters/1/coneAngle", 135,
       "Data file Effects/SpinningTopPlayerLevelUp: /emitters/1/coneAngle: 135 is outside 0 to 90"},
      {"Effects/BridgeObjectBreak", "/emitters/0/speedMax", 1e30,
       "Data file Effects/BridgeObjectBreak: /emitters/0/speedMax: 1e+30 is outside"},
      {"Effects/WallBreak",
       "/emitters/0/boxSize",
       {2, -1, 0.3},
       "Data file Effects/WallBreak: /emitters/0/boxSize/1: -1 is outside 0 to 100"},
  };
  ExpectOneFaultEach(cases);
}

TEST(TuningCheckTest, LevelLabelNumbersOutOfRangeAreFaults) {
  // ReferenceDistance has a lower bound above zero (0.1), so 0 is already a fault. The other two
  // rows try both ends of a 0 to 1 range: 2 lies above it, -0.5 below.
  const Case cases[] = {
      {"Templates/LevelLabel", "/ReferenceDistance", 0,
       "Data file Templates/LevelLabel: /ReferenceDistance: 0 is outside 0.1 to 1000"},
      {"Templates/LevelLabel", "/MinScale", 2,
       "Data file Templates/LevelLabel: /MinScale: 2 is outside 0 to 1"},
      {"Templates/LevelLabel", "/MinScaleAlpha", -0.5,
       "Data file Templates/LevelLabel: /MinScaleAlpha: -0.5 is outside 0 to 1"},
  };
  ExpectOneFaultEach(cases);
}

// Rails, gates, walls and enemies are felt: a flat or vast one lets racers through or stalls
// the build.
TEST(TuningCheckTest, BridgeRailGateAndObstacleNumbersOutOfRangeAreFaults) {
  // Rows whose text stops at the name or at "is" pin the place but not the limits. Changing a
  // range means editing just the rows that spell it out, here RailHeight and SpikeCount. In
  // BlowOffPos the 5 and 3 are accepted and the 1e30 between them is named as /1.
  const Case cases[] = {
      {"Templates/Bridge", "/RailHeight", 0,
       "Data file Templates/Bridge: /RailHeight: 0 is outside 0.01 to 1000"},
      {"Templates/Bridge", "/RailThickness", 1e30, "Data file Templates/Bridge: /RailThickness:"},
      {"Templates/Bridge", "/GateHeight", -1, "Data file Templates/Bridge: /GateHeight: -1 is"},
      {"Templates/Bridge", "/GateDepth", 0, "Data file Templates/Bridge: /GateDepth: 0 is"},
      {"Templates/Bridge", "/GatePostWidth", -1, "Data file Templates/Bridge: /GatePostWidth:"},
      {"Templates/Bridge", "/GateBeamHeight", 1e30, "Data file Templates/Bridge: /GateBeamHeight:"},
      {"Templates/Bridge", "/PlankThickness", -0.3, "Data file Templates/Bridge: /PlankThickness:"},
      {"Templates/Wall", "/BreakAreaDepth", 0, "Data file Templates/Wall: /BreakAreaDepth: 0 is"},
      {"Templates/Enemy", "/BodyHeight", 0, "Data file Templates/Enemy: /BodyHeight: 0 is"},
      {"Templates/Enemy", "/SpikeCount", 1000000000,
       "Data file Templates/Enemy: /SpikeCount: 1e+09 is outside 0 to 24"},
      {"Templates/Enemy", "/BlowOffTime", -1, "Data file Templates/Enemy: /BlowOffTime: -1 is"},
      {"Templates/Enemy", "/BlowOffPos", {5, 1e30, 3}, "Data file Templates/Enemy: /BlowOffPos/1:"},
  };
  ExpectOneFaultEach(cases);
}

TEST(TuningCheckTest, SectionGoalAndPickUpNumbersOutOfRangeAreFaults) {
  // AreaEnd is judged against another value instead of a fixed range: the end of 0 lies before the
  // start of 1. The row does not set that 1, so moving the start of the goal area in the shipped
  // file changes the expected text. The 65 model parts have just a shape, and their other missing
  // fields raise no fault.
  const Case cases[] = {
      {"Templates/SectionLayout", "/SideWallThickness", 0,
       "Data file Templates/SectionLayout: /SideWallThickness: 0 is outside"},
      {"Templates/SectionLayout",
       "/BridgeConnectionPointX",
       {-3, 1e30},
       "Data file Templates/SectionLayout: /BridgeConnectionPointX/1: 1e+30 is outside"},
      {"Templates/Goal", "/AreaEnd", 0,
       "Data file Templates/Goal: /AreaEnd: the goal area ends at 0 before it starts at 1"},
      {"Templates/Goal", "/ArchBannerSquares", 2147483647,
       "Data file Templates/Goal: /ArchBannerSquares: 2.14748e+09 is outside 1 to 64"},
      {"Templates/Material", "/Value", 2147483647,
       "Data file Templates/Material: /Value: 2.14748e+09 is outside 0 to 100000"},
      {"Templates/Material",
       "/PlayerModel/0/Size",
       {0.44, 1e30, 0.44},
       "Data file Templates/Material: /PlayerModel/0/Size/1: 1e+30 is outside"},
      {"Templates/CommonMaterial", "/Model", Copies({{"Shape", "box"}}, 65),
       "Data file Templates/CommonMaterial: /Model: a list of 65, more than the 64"},
  };
  ExpectOneFaultEach(cases);
}

TEST(TuningCheckTest, TopNumbersOutOfRangeAreFaults) {
  // Zero is a fault for RecoveryStuckSeconds, whose range starts at 0.1, while m_InputRangeMax
  // allows 0 and needs -1 to fall outside.
  const Case cases[] = {
      {"Tops/SpinningTop", "/RecoveryStuckSeconds", 0,
       "Data file Tops/SpinningTop: /RecoveryStuckSeconds: 0 is outside 0.1 to 600"},
      {"Tops/SpinningTop", "/ShadowStrength", 5,
       "Data file Tops/SpinningTop: /ShadowStrength: 5 is outside 0 to 1"},
      {"Tops/SpinningTop", "/TiltTime", -1, "Data file Tops/SpinningTop: /TiltTime: -1 is"},
      {"Tops/PlayerParam", "/m_InputRangeMax", -1,
       "Data file Tops/PlayerParam: /m_InputRangeMax: -1 is outside 0 to 100000"},
  };
  ExpectOneFaultEach(cases);
}

// Files the game reads once at start-up and used to take without a word: the music refused by the
// synthesizer (a silent game), a debug row naming no widget, a shape drawn as another.
TEST(TuningCheckTest, StartUpFilesTheGameWouldRefuseOrMisdrawAreFaults) {
  // Sound files are reported as "Sound recipe" with the name in quotes, other files as "Data
  // file". The last three values are strings, as the fields expect, but name nothing known, and
  // the line quotes the name. "cube" is refused although "box" passes as a shape in the model list
  // above.
  const Case cases[] = {
      {"Sounds/Music", "/layers/0/length", 1e9,
       "Sound recipe \"Sounds/Music\": /layers/0/length: 1e+09 is outside 0 to 10"},
      {"Debug/DebugParam", "/m_UIDatas/1/m_Template", "Prefabs/Debug/Knob",
       "Data file Debug/DebugParam: /m_UIDatas/1/m_Template: unknown template "
       "\"Prefabs/Debug/Knob\""},
      {"Templates/Material", "/PlayerShape", "blob",
       "Data file Templates/Material: /PlayerShape: unknown shape \"blob\""},
      {"Templates/Material", "/PlayerModel/0/Shape", "cube",
       "Data file Templates/Material: /PlayerModel/0/Shape: unknown shape \"cube\""},
  };
  ExpectOneFaultEach(cases);
}

}  // namespace
