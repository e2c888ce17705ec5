// A fixed set of hostile inputs through every data-file reader, the same entry point the fuzz
// target uses: truncated and mutated shipped files, random bytes, random JSON tokens and a few
// pathological shapes. Passing means no crash and, in the sanitizer builds, no report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../fuzz/FeedDataLoaders.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace {

// The first seed is a stage record written out here, and the other seven are shipped assets, so
// later edits start from text close to what the readers accept.
std::vector<std::string> SeedFiles() {
  std::vector<std::string> seeds{
      R"({"stage_id":2,"stage_clear_count":1,"stage_data":[{"stageId":1,"clear_count":1,)"
      R"("high_score":0}],"once":false,"isFirstClear":false})"};
  for (const char* path :
       {"Stages/StageList", "Stages/Stage01", "Stages/Stage07", "Stages/BridgePasserData",
        "Templates/Section", "DataTable/StepDataTable", "DataTable/PowerDataTable"}) {
    std::ifstream in(engine::Resources::Locate(path), std::ios::binary);
    std::ostringstream ss;
    // A file that can't be opened yields an empty string here instead of an error; the check at
    // the top of the seed loop in Inputs turns that into a failure.
    ss << in.rdbuf();
    seeds.push_back(ss.str());
  }
  return seeds;
}

// The generator has a fixed seed and its sequence is set by the C++ standard, so an input that
// fails once comes back at the same position on the next run.
std::vector<std::string> Inputs() {
  std::mt19937 rng(20261223);
  // Gives 0 to n - 1. n must be above zero, since it is the divisor.
  const auto pick = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
  std::vector<std::string> inputs;
  const auto seeds = SeedFiles();
  for (const auto& seed : seeds) {
    EXPECT_FALSE(seed.empty());
    // Truncations: every cut of short files, a few hundred spread over long ones.
    const size_t step = std::max<size_t>(1, seed.size() / 300);
    // Below 600 bytes the step is 1. A file of 3000 bytes has step 10 and gives 300 cuts: 0, 10,
    // up to 2990. Cut 0 adds the empty input.
    for (size_t cut = 0; cut < seed.size(); cut += step) inputs.push_back(seed.substr(0, cut));
    // Mutations: flipped, dropped and inserted bytes.
    for (int i = 0; i < 60; ++i) {
      std::string m = seed;
      // One to four edits pile up on the same copy. The size is read again for each because
      // erasing and inserting change it.
      for (int k = 0, n = 1 + static_cast<int>(pick(4)); k < n; ++k) {
        const size_t at = pick(m.size());
        switch (pick(3)) {
          case 0:
            m[at] = static_cast<char>(rng());
            break;
          case 1:
            m.erase(at, 1);
            break;
          default:
            // The literal holds 13 characters, so index 13 is its terminating NUL, and a zero byte
            // can be inserted too.
            m.insert(at, 1, "{}[]\",:-09.e\\"[pick(14)]);
        }
      }
      inputs.push_back(m);
    }
  }
  for (int i = 0; i < 200; ++i) {
    std::string bytes(pick(200), '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    inputs.push_back(bytes);
  }
  // Keys and names the readers know are mixed with numbers at the edges: 2147483648 is one past an
  // int, 18446744073709551616 one past 64 unsigned bits, and 1e400 is beyond a double.
  const char* tokens[] = {"{",
                          "}",
                          "[",
                          "]",
                          ":",
                          ",",
                          "\"Elements\"",
                          "\"Level\"",
                          "\"NumOfMaterial\"",
                          "\"SectionDataList\"",
                          "\"BridgeDataList\"",
                          "\"MaterialInstanceNumList\"",
                          "\"WallStepList\"",
                          "\"Type\"",
                          "\"Stages\"",
                          "\"stage_data\"",
                          "\"stage_id\"",
                          "\"once\"",
                          "\"Wall\"",
                          "\"Enemy\"",
                          "\"Com1\"",
                          "0",
                          "-1",
                          "2147483647",
                          "2147483648",
                          "-2147483649",
                          "1e400",
                          "-0.0",
                          "3.5",
                          "true",
                          "null",
                          "\"\\u0000\"",
                          "\"\\ud800\"",
                          "18446744073709551616"};
  // Tokens are joined without separators, so neighbours can merge: "0" followed by "-1" reads 0-1.
  for (int i = 0; i < 400; ++i) {
    std::string soup;
    for (int k = 0, n = 1 + static_cast<int>(pick(40)); k < n; ++k)
      soup += tokens[pick(std::size(tokens))];
    inputs.push_back(soup);
  }
  // A reader that recurses once per bracket would need 100000 stack frames here. The next input
  // hides the same shape under a key the tables read.
  inputs.push_back(std::string(100000, '[') + std::string(100000, ']'));
  inputs.push_back(R"({"Elements":)" + std::string(50000, '[') + std::string(50000, ']') + "}");
  inputs.push_back("\xEF\xBB\xBF" + seeds.front());
  inputs.push_back(R"({"Stages":[)" + std::string(2000 * 4, ' ') + "]}");
  std::string manyStages = R"({"Stages":["x")";
  for (int i = 0; i < 2000; ++i) manyStages += R"(,"x")";
  inputs.push_back(manyStages + "]}");
  // Extreme levels and counts probe the arithmetic on rows that parse correctly, such as adding up
  // costs.
  inputs.push_back(R"({"Elements":[{"Level":2147483647,"NumOfMaterial":2147483647},)"
                   R"({"Level":1,"NumOfMaterial":-2147483648},{"Level":-2147483648}]})");
  return inputs;
}

TEST(DataLoaderInputsTest, NoInputCrashesAReader) {
  engine::log::SetConsoleEnabled(false);
  engine::World world;
  auto* steps = world.CreateObject("StepDataTable")->AddComponent<StepDataTable>();
  const auto inputs = Inputs();
  // Guards against a pass with few inputs. Eight seeds give 480 mutations, and with 200 byte
  // strings, 400 token strings and 6 special shapes that makes 1086, so the cuts must supply at
  // least 915.
  EXPECT_GT(inputs.size(), 2000u);
  for (const auto& input : inputs) fuzzing::FeedDataLoaders(input, *steps);
  engine::log::SetConsoleEnabled(true);
}

}  // namespace
