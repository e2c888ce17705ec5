#pragma once
// Local stand-in for the attribution SDK: started once, stoppable (the player's opt-out), and
// in-app events with string values. Stopped until a start succeeds; a stopped SDK drops events.
// Events go to SdkEventLog instead of a server.
#include <string_view>

#include "engine/sdk/SdkEventLog.h"

namespace engine {

class AttributionSdk {
 public:
  struct Settings {
    bool startSucceeds = true;
  };

  static void Configure(const Settings& settings);
  static void Reset();

  // Logs an information line when the start fails; the SDK then stays stopped.
  static void Start();
  static bool IsStopped();
  static void Stop(bool stopped);
  static void SendEvent(std::string_view name, const SdkEventLog::Params& values);
};

}  // namespace engine
