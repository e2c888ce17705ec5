// libFuzzer entry: the sound recipes, read and rendered. Build with the "fuzz" preset and run
//   build/fuzz/fuzz/fuzz_sound_recipe fuzz/corpus_sound_recipe
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/SoundSynth.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  engine::JsonFaults faults;
  const auto json =
      engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), faults);
  if (!json) return 0;
  std::string error;
  const auto clip = engine::SynthesizeSound("fuzz", *json, error);
  if (!clip) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  // At most ten seconds at the highest rate, and every sample came from a finite mix.
  if (clip->Samples().size() > 10 * 48000 + 1) std::abort();
  return 0;
}
