// --validate looks at the templates' and tops' tuning too: each wrong value names its file and
// place, and the shipped tuning has none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/TuningCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;

TEST(TuningCheckTest, TheShippedTuningHasNoFaults) {
  engine::log::SetConsoleEnabled(false);
  const auto lines = content::CheckTuningFiles(engine::Resources::AssetsDir());
  EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : lines.front());
}

TEST(TuningCheckTest, ImpossibleSizesAreNamedByFileAndPlace) {
  engine::log::SetConsoleEnabled(false);
  struct Case {
    const char* file;
    const char* key;
    nlohmann::json value;
    std::string line;
  };
  const Case cases[] = {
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
    nlohmann::json json = nlohmann::json::parse(in);
    json[c.key] = c.value;
    dir.Write(std::string(c.file) + ".json", json.dump());
    const auto lines = content::CheckTuningFiles(dir.Path());
    ASSERT_EQ(lines.size(), 1u) << c.file << " " << c.key << ": " << lines.size();
    EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
  }
}

}  // namespace
