/*
 * Plays the analytics SDK from one process-wide state: the configured settings decide whether
 * Initialize succeeds and which listener method a tracking request calls. The tracking request
 * does not depend on initialisation.
 */
#include "engine/sdk/GameAnalyticsSdk.h"

#include "engine/core/Log.h"
#include "engine/sdk/TrackingPermissionListener.h"

namespace engine {
namespace {
struct State {
  GameAnalyticsSdk::Settings settings;
  bool initialized = false;
  int initializeCalls = 0;
};
State& S() {
  static State state;
  return state;
}
}  // namespace

void GameAnalyticsSdk::Configure(const Settings& settings) {
  S().settings = settings;
}
void GameAnalyticsSdk::Reset() {
  // Settings stay, so a scenario can be run again without configuring it anew.
  S().initialized = false;
  S().initializeCalls = 0;
}

void GameAnalyticsSdk::Initialize() {
  // Counted before the early return: repeated and failed attempts are in InitializeCount too.
  ++S().initializeCalls;
  if (S().initialized) return;
  // A failure leaves the flag down, so a later call tries again.
  if (!S().settings.initSucceeds) {
    log::Info("GameAnalyticsSdk: initialisation failed");
    return;
  }
  S().initialized = true;
}

bool GameAnalyticsSdk::IsInitialized() {
  return S().initialized;
}
int GameAnalyticsSdk::InitializeCount() {
  return S().initializeCalls;
}

void GameAnalyticsSdk::RequestTrackingAuthorization(TrackingPermissionListener& listener) {
  switch (S().settings.trackingOutcome) {
    case TrackingOutcome::NotDetermined:
      listener.OnTrackingNotDetermined();
      break;
    case TrackingOutcome::Restricted:
      listener.OnTrackingRestricted();
      break;
    case TrackingOutcome::Denied:
      listener.OnTrackingDenied();
      break;
    case TrackingOutcome::Authorized:
      listener.OnTrackingAuthorized();
      break;
  }
}

}  // namespace engine
