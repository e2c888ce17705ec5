#include "engine/sdk/SdkSettings.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"

namespace engine {
namespace {
using nlohmann::json;

void ReadBool(const json& section, const char* sectionName, const char* key, bool& out,
              std::string_view name) {
  if (!section.contains(key)) return;
  if (section[key].is_boolean())
    out = section[key].get<bool>();
  else
    log::Error("SdkSettings {0}: {1}.{2} must be true or false", name, sectionName, key);
}

const json* Section(const json& root, const char* key, std::string_view name) {
  if (!root.contains(key)) return nullptr;
  if (root[key].is_object()) return &root[key];
  log::Error("SdkSettings {0}: {1} must be an object", name, key);
  return nullptr;
}
}  // namespace

bool SdkSettings::FromJson(std::string_view text, std::string_view name) {
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log::Error("SdkSettings {0}: not a JSON object", name);
    return false;
  }
  if (const json* s = Section(root, "social", name)) {
    SocialSdk::Settings settings;
    ReadBool(*s, "social", "initSucceeds", settings.initSucceeds, name);
    ReadBool(*s, "social", "deferInit", settings.deferInit, name);
    SocialSdk::Configure(settings);
  }
  if (const json* s = Section(root, "attribution", name)) {
    AttributionSdk::Settings settings;
    ReadBool(*s, "attribution", "startSucceeds", settings.startSucceeds, name);
    AttributionSdk::Configure(settings);
  }
  if (const json* s = Section(root, "analytics", name)) {
    GameAnalyticsSdk::Settings settings;
    ReadBool(*s, "analytics", "initSucceeds", settings.initSucceeds, name);
    if (s->contains("trackingOutcome")) {
      using O = GameAnalyticsSdk::TrackingOutcome;
      const json& v = (*s)["trackingOutcome"];
      if (v == "notDetermined")
        settings.trackingOutcome = O::NotDetermined;
      else if (v == "restricted")
        settings.trackingOutcome = O::Restricted;
      else if (v == "denied")
        settings.trackingOutcome = O::Denied;
      else if (v == "authorized")
        settings.trackingOutcome = O::Authorized;
      else
        log::Error("SdkSettings {0}: analytics.trackingOutcome is not an outcome", name);
    }
    GameAnalyticsSdk::Configure(settings);
  }
  return true;
}

bool SdkSettings::Load(std::string_view resourcePath) {
  const std::optional<std::string> text = Resources::LoadText(resourcePath);
  return text && FromJson(*text, resourcePath);
}

}  // namespace engine
