// libFuzzer entry: the input-script reader. Build with the "fuzz" preset and run
//   build/fuzz/fuzz/fuzz_input_script fuzz/corpus_input_script
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  const auto script =
      engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "f");
  if (!script) return 0;
  // What is accepted keeps the format's promises.
  using Type = engine::InputScriptAction::Type;
  for (const auto& a : script->actions) {
    if (a.frame.has_value() == a.time.has_value()) std::abort();
    if ((a.frame && *a.frame < 0) || (a.time && !(*a.time >= 0))) std::abort();
    if (a.frames < 0 || a.finger < 0) std::abort();
    if (a.type == Type::Tap && a.frames < 1) std::abort();
    if ((a.type == Type::Press || a.type == Type::Move || a.type == Type::Tap) && !a.at)
      std::abort();
  }
  return 0;
}
