/*
 * Builds one JSON object per SDK event and appends it as a line to a size-capped file; failure is
 * logged and returned.
 */
#include "engine/sdk/SdkEventLog.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"

namespace engine {

std::string SdkEventLog::FilePath() {
  return (std::filesystem::path(Paths::PersistentDataPath()) / kFileName).string();
}

bool SdkEventLog::Append(std::string_view sdk, std::string_view event, const Params& params) {
  nlohmann::ordered_json line;
  line["sdk"] = sdk;
  line["event"] = event;
  // Starts as an object so that an event without parameters writes {} and not null.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) values[key] = value;
  line["params"] = std::move(values);
  // Without a current world the line has no "frame" key.
  if (const World* world = World::Current()) line["frame"] = world->GetTime().FrameCount();

  const std::string path = FilePath();
  std::error_code ec;
  // `ec` only keeps this from throwing; the append's result decides.
  std::filesystem::create_directories(Paths::PersistentDataPath(), ec);
  // dump() escapes line breaks inside values, so each event stays on one line.
  if (const std::string reason = AppendToTextFile(path, line.dump() + '\n', kMaxBytes);
      !reason.empty()) {
    log::Error("{0}: cannot be written ({1}), event {2} lost", path, reason, event);
    return false;
  }
  Paths::Written();
  return true;
}

}  // namespace engine
