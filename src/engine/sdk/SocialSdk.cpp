/*
 * Keeps settings, progress and the two callbacks in one process-wide state. Init stores the
 * callbacks and marks a completion as pending; CompletePendingInit, called at once or later by
 * hand when deferred, sets the result and then runs the completion callback. Activation and events
 * are refused until that result is a success.
 */
#include "engine/sdk/SocialSdk.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct State {
  SocialSdk::Settings settings;
  bool initialized = false;
  bool pending = false;
  int activations = 0;
  SocialSdk::InitCallback onInit;
  SocialSdk::HideCallback onHide;
};
State& S() {
  static State state;
  return state;
}
}  // namespace

void SocialSdk::Configure(const Settings& settings) {
  S().settings = settings;
}
void SocialSdk::Reset() {
  const Settings settings = S().settings;
  // Replacing the whole state also drops a pending completion, so a later CompletePendingInit does
  // nothing.
  S() = State{};
  S().settings = settings;
}

bool SocialSdk::IsInitialized() {
  return S().initialized;
}

void SocialSdk::Init(InitCallback onInitComplete, HideCallback onHide) {
  State& s = S();
  s.onInit = std::move(onInitComplete);
  s.onHide = std::move(onHide);
  s.pending = true;
  if (!s.settings.deferInit) CompletePendingInit();
}

void SocialSdk::CompletePendingInit() {
  State& s = S();
  if (!s.pending) return;
  // Cleared before the callback runs: an Init made inside it sets the flag again, and that request
  // must not be wiped out.
  s.pending = false;
  // Set before the callback, which may ask IsInitialized. A failed repeat turns an earlier success
  // back to false.
  s.initialized = s.settings.initSucceeds;
  // Copied: the callback may start another initialisation.
  const InitCallback callback = s.onInit;
  if (callback) callback();
}

void SocialSdk::ActivateApp() {
  if (!S().initialized) {
    log::Warning("SocialSdk.ActivateApp before initialisation, ignored");
    return;
  }
  ++S().activations;
}

int SocialSdk::ActivationCount() {
  return S().activations;
}

void SocialSdk::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                            const SdkEventLog::Params& parameters) {
  if (!S().initialized) {
    log::Warning("SocialSdk.LogAppEvent before initialisation, {0} dropped", name);
    return;
  }
  SdkEventLog::Params params = parameters;
  if (valueToSum) params.emplace_back("valueToSum", fmt::format("{}", *valueToSum));
  SdkEventLog::Append("social", name, params);
}

void SocialSdk::ReportGameShown(bool isGameShown) {
  // Copied so that a callback which resets or initialises the SDK does not destroy the function
  // being run.
  const HideCallback callback = S().onHide;
  if (callback) callback(isGameShown);
}

}  // namespace engine
