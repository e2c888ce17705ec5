// libFuzzer entry: the player's settings file reader. Build with the "fuzz" preset and run
//   build/fuzz/fuzz/fuzz_player_settings fuzz/corpus_player_settings
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "feedback/PlayerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  engine::JsonFaults faults;
  const PlayerSettings::Switches read =
      PlayerSettings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), faults);
  // A file with any fault gives the defaults, never half of what it says.
  if (!faults.Empty() && !(read.sound && read.vibration && read.ghost)) std::abort();
  return 0;
}
