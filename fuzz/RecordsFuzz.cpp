// libFuzzer entry: the records file and the ghost files, as the game reads them from the data
// folder. Build with the "fuzz" preset and run
//   build/fuzz/fuzz/fuzz_records fuzz/corpus_records
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "records/GhostRun.h"
#include "records/StageRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  settings::JsonFaults faults;
  if (const auto records = StageRecords::FromJson(bytes, faults)) {
    // What was read is written back and reads the same.
    const std::string text = records->ToJson();
    settings::JsonFaults again;
    const auto back = StageRecords::FromJson(text, again);
    if (!back || back->ToJson() != text) std::abort();
  } else if (faults.Empty()) {
    std::abort();  // a refusal always says why
  }

  // The stage the game would ask for is the one in the header.
  const int stage = size >= 8 ? data[6] | (data[7] << 8) : 1;
  std::string fault;
  if (const auto run = GhostRun::Decode(bytes, stage, fault)) {
    if (run->Empty() || run->Size() > GhostRun::kMaxSamples) std::abort();
    const GhostSample a = run->At(run->RaceSeconds() * 0.5f);
    if (!(a.scale > 0)) std::abort();
    std::string again;
    const auto back = GhostRun::Decode(run->Encode(), stage, again);
    if (!back || back->Size() != run->Size()) std::abort();
  } else if (fault.empty()) {
    std::abort();
  }
  return 0;
}
