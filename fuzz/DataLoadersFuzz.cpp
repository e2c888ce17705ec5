// libFuzzer entry: every data-file reader on one input. Build with the "fuzz" preset and run
//   build/fuzz/fuzz/fuzz_data_loaders fuzz/corpus
#include <cstddef>
#include <cstdint>

#include "FeedDataLoaders.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::World* world = [] {
    engine::log::SetConsoleEnabled(false);
    return new engine::World();
  }();
  static StepDataTable* steps = world->CreateObject("StepDataTable")->AddComponent<StepDataTable>();
  fuzzing::FeedDataLoaders(std::string_view(reinterpret_cast<const char*>(data), size), *steps);
  return 0;
}
