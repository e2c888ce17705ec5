#pragma once
// Local stand-in for the game-analytics SDK: initialisation with the settings it holds, and the
// tracking-permission request whose outcome goes to a listener.
namespace engine {

class TrackingPermissionListener;

class GameAnalyticsSdk {
 public:
  enum class TrackingOutcome { NotDetermined, Restricted, Denied, Authorized };
  struct Settings {
    bool initSucceeds = true;
    // What the operating system answers to a tracking-permission request.
    TrackingOutcome trackingOutcome = TrackingOutcome::Authorized;
  };

  static void Configure(const Settings& settings);
  static void Reset();

  // Logs an information line when it fails. Initialising again is harmless.
  static void Initialize();
  static bool IsInitialized();
  static int InitializeCount();
  // Answers at once with the configured outcome.
  static void RequestTrackingAuthorization(TrackingPermissionListener& listener);
};

}  // namespace engine
