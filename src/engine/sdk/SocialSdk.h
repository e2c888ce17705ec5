#pragma once
// Local stand-in for the social network SDK: initialisation with a completion and a hide
// callback, app activation and app events. Events go to SdkEventLog instead of a server.
// Process-wide, like the library it replaces; callbacks run on the calling (main) thread.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/sdk/SdkEventLog.h"

namespace engine {

class SocialSdk {
 public:
  struct Settings {
    bool initSucceeds = true;
    // Hold the completion until CompletePendingInit(), as a slow start-up would.
    bool deferInit = false;
  };
  using InitCallback = std::function<void()>;
  // True when the game is shown again, false when the SDK's own screens cover it.
  using HideCallback = std::function<void(bool isGameShown)>;

  static void Configure(const Settings& settings);
  // Forgets initialisation, callbacks and counters (tests, restarts).
  static void Reset();

  static bool IsInitialized();
  // Calls `onInitComplete` when done, whether or not it worked; check IsInitialized() there.
  static void Init(InitCallback onInitComplete, HideCallback onHide);
  static void CompletePendingInit();
  static void ActivateApp();
  static int ActivationCount();
  // Dropped with a warning before initialisation.
  static void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                          const SdkEventLog::Params& parameters);
  // The SDK's own screen opens (false) or closes (true).
  static void ReportGameShown(bool isGameShown);
};

}  // namespace engine
