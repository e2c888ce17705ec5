/*
 * Reads one JSON text and hands each section it finds to the matching SDK's Configure. Faults are
 * gathered while reading and logged together at the end, so one bad value does not stop the other
 * sections from being applied.
 */
#include "engine/sdk/SdkSettings.h"

#include <array>
#include <optional>
#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"

namespace engine {
namespace {
// In the order of TrackingOutcome's enumerators; a change to one needs the same change to the
// other.
constexpr std::array<std::string_view, 4> kOutcomeNames{"notDetermined", "restricted", "denied",
                                                        "authorized"};

// A section that is there and is an object; a wrong one is a fault and configures nothing.
bool Section(const JsonReader& root, const char* key) {
  return root.Has(key) && root.Child(key).ExpectObject();
}
}  // namespace

bool SdkSettings::FromJson(std::string_view text, std::string_view name) {
  JsonFaults faults;
  const auto json = ParseJson(text, faults);
  bool usable = false;
  if (json) {
    const JsonReader root(*json, faults);
    usable = root.ExpectObject();
    if (usable && Section(root, "social")) {
      const JsonReader s = root.Child("social");
      // Starts from the defaults, not from what the SDK holds now: a section with only "deferInit"
      // puts initSucceeds back to true. An absent section leaves its SDK as it was.
      SocialSdk::Settings settings;
      s.Read("initSucceeds", settings.initSucceeds);
      s.Read("deferInit", settings.deferInit);
      SocialSdk::Configure(settings);
    }
    if (usable && Section(root, "attribution")) {
      AttributionSdk::Settings settings;
      root.Child("attribution").Read("startSucceeds", settings.startSucceeds);
      AttributionSdk::Configure(settings);
    }
    if (usable && Section(root, "analytics")) {
      const JsonReader s = root.Child("analytics");
      GameAnalyticsSdk::Settings settings;
      s.Read("initSucceeds", settings.initSucceeds);
      // The type is checked first so that a number or a list gets its own fault text.
      if (s.Has("trackingOutcome") && !s.Child("trackingOutcome").Value().is_string())
        s.Child("trackingOutcome").Fault("expected an outcome name");
      else
        s.ReadEnum("trackingOutcome", settings.trackingOutcome, kOutcomeNames);
      GameAnalyticsSdk::Configure(settings);
    }
  }
  // A wrong value keeps its default.
  if (!faults.Empty()) log::Error("SdkSettings {0}: {1}", name, faults.Summary());
  // Tells only whether the root was an object; faults inside the sections are logged but still
  // give true.
  return usable;
}

bool SdkSettings::Load(std::string_view resourcePath) {
  const std::optional<std::string> text = Resources::LoadText(resourcePath);
  return text && FromJson(*text, resourcePath);
}

}  // namespace engine
