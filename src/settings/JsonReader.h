#pragma once
// The engine's JSON reader under the names the game's loaders use, plus the data-file helper
// that logs what is wrong with a file by its resource path.
#include <string_view>
#include <utility>

#include "engine/core/JsonReader.h"
#include "settings/DataSource.h"

namespace settings {

using engine::JsonFault;
using engine::JsonFaults;
using engine::JsonReader;
using engine::ParseJson;
using engine::Printable;

// What `parse` makes of the data file at `path`, or null after logging the file and what is
// missing or wrong with it.
template <typename Parse>
auto ReadDataFile(const DataSource& source, std::string_view path, Parse parse) {
  using Result = decltype(parse(std::string_view{}, std::declval<JsonFaults&>()));
  const auto text = source(path);
  if (!text) {
    LogDataFault(path, "missing");
    return Result{};
  }
  JsonFaults faults;
  Result data = parse(*text, faults);
  if (!data) LogDataFault(path, faults.Summary());
  return data;
}

}  // namespace settings
