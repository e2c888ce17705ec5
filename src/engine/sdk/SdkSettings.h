#pragma once
// Settings of the three SDK stand-ins from one asset, e.g. assets/Sdk/SdkSettings.json:
//   {"social": {"initSucceeds": true, "deferInit": false},
//    "attribution": {"startSucceeds": true},
//    "analytics": {"initSucceeds": true, "trackingOutcome": "authorized"}}
// trackingOutcome: "notDetermined", "restricted", "denied" or "authorized". Missing keys keep
// the defaults; a malformed value logs an error naming the asset and keeps its default.
#include <string_view>

namespace engine {

class SdkSettings {
 public:
  // False when the asset is missing or not a JSON object (error logged, defaults kept).
  static bool Load(std::string_view resourcePath);
  static bool FromJson(std::string_view text, std::string_view name);
};

}  // namespace engine
