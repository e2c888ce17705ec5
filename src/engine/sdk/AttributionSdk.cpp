/*
 * Keeps the settings and the stopped flag in one process-wide state. Start clears the flag when
 * the settings allow it, Stop sets it directly, and SendEvent checks it before passing an event to
 * SdkEventLog.
 */
#include "engine/sdk/AttributionSdk.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
struct State {
  AttributionSdk::Settings settings;
  bool stopped = true;
};
State& S() {
  static State state;
  return state;
}
}  // namespace

void AttributionSdk::Configure(const Settings& settings) {
  S().settings = settings;
}
void AttributionSdk::Reset() {
  // The configured settings survive, so the next Start follows them again.
  S().stopped = true;
}

void AttributionSdk::Start() {
  if (!S().settings.startSucceeds) {
    log::Info("AttributionSdk: start failed, the SDK stays stopped");
    return;
  }
  S().stopped = false;
}

bool AttributionSdk::IsStopped() {
  return S().stopped;
}
void AttributionSdk::Stop(bool stopped) {
  S().stopped = stopped;
}

void AttributionSdk::SendEvent(std::string_view name, const SdkEventLog::Params& values) {
  if (S().stopped) {
    log::Warning("AttributionSdk.SendEvent while stopped, {0} dropped", name);
    return;
  }
  SdkEventLog::Append("attribution", name, values);
}

}  // namespace engine
