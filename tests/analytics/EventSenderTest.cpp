// The level event reaches both services or neither, social first; the SDK start-up components;
// the social SDK's screens pausing the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/AnalyticsSdkInitialize.h"
#include "analytics/EventSender.h"
#include "analytics/SocialSdkInitialize.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "engine/sdk/SdkEventLog.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/sdk/SocialSdk.h"
#include "support/TempFolder.h"

namespace {
using namespace engine;
using Analytics::EventSender;
namespace fs = std::filesystem;

// Compared with the logged text, so the spelling has to follow the sender's message letter for
// letter.
constexpr const char* kNotReady = "Faild to SendLevelClear(), Not ready to send an event.";

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetConsoleEnabled(false);
    dir = folder.Path() / "data";
    fs::remove_all(dir);
    // Kept so that TearDown can put the process-wide path back for whatever runs next.
    previousPath = Paths::PersistentDataPath();
    Paths::SetPersistentDataPath(dir.string());
    // An empty configuration brings back the default behaviour, so that a failing or deferred
    // start set up by one test does not leak into the next.
    SocialSdk::Configure({});
    SocialSdk::Reset();
    AttributionSdk::Configure({});
    AttributionSdk::Reset();
    GameAnalyticsSdk::Configure({});
    GameAnalyticsSdk::Reset();
  }
  void TearDown() override {
    Paths::SetPersistentDataPath(previousPath);
    fs::remove_all(dir);
  }
  // What the stand-ins wrote, one JSON object per line.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    // When nothing was sent there is no file: the stream fails to open, the loop never runs and
    // the list is empty. The cases that expect zero events rely on this.
    std::ifstream in(dir / "analytics_events.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // Boots the social SDK the way the boot scene does.
  SocialSdkInitialize* BootSocial() {
    auto* c = world.CreateObject("SocialSdk")->AddComponent<SocialSdkInitialize>();
    // Called by hand, so the start-up happens here without running a frame.
    c->_Awake();
    return c;
  }

  TempFolder folder;
  fs::path dir;
  std::string previousPath;
  World world;
};

// Walks through the combinations that matter: one receiver missing is enough to hold the event
// back from both, to return false and to log one error. When both are ready, two lines are
// written, one for each service.
TEST_F(AnalyticsTest, EventGoesOutOnlyWhenEveryReceiverIsReady) {
  struct Case {
    const char* name;
    bool socialInitSucceeds;
    bool attributionStarted;
    bool attributionStoppedLater;
    bool ready;
  };
  const Case cases[] = {
      {"both ready", true, true, false, true},
      {"attribution stopped", true, true, true, false},
      {"attribution never started", true, false, false, false},
      {"social initialisation failed", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the lines of the previous case, so that the event count below belongs to this case
    // alone.
    fs::remove_all(dir);
    SocialSdk::Configure({.initSucceeds = c.socialInitSucceeds});
    SocialSdk::Reset();
    // Takes back the start or stop of the previous case; without it "attribution never started"
    // would inherit a running SDK.
    AttributionSdk::Reset();
    BootSocial();
    if (c.attributionStarted) AttributionSdk::Start();
    // Stopping comes after starting, so this case shows that readiness is lost again and not just
    // that it was never reached.
    if (c.attributionStoppedLater) AttributionSdk::Stop(true);

    LogCapture logs;
    EXPECT_EQ(EventSender::Instance().IsReady(), c.ready);
    EXPECT_EQ(EventSender::Instance().SendLevelClear(0, 0), c.ready);
    EXPECT_EQ(logs.Count(LogLevel::Error, kNotReady), c.ready ? 0 : 1);
    EXPECT_EQ(Events().size(), c.ready ? 2u : 0u);
  }
}

// The order is read from two places, the lines of the event file and the information lines of the
// log, and both must put the social service first.
TEST_F(AnalyticsTest, SocialReceiverGetsTheEventBeforeAttribution) {
  BootSocial();
  AttributionSdk::Start();
  LogCapture logs;
  ASSERT_TRUE(EventSender::Instance().SendLevelClear(7, 1234));

  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["sdk"], "social");
  EXPECT_EQ(events[0]["event"], "fb_mobile_level_achieved");
  // The numbers travel as strings, and the social event carries the level alone: the score 1234
  // goes only to attribution.
  EXPECT_EQ(events[0]["params"], (nlohmann::json{{"fb_level", "7"}}));
  EXPECT_EQ(events[1]["sdk"], "attribution");
  EXPECT_EQ(events[1]["event"], "af_level_achieved");
  EXPECT_EQ(events[1]["params"], (nlohmann::json{{"af_level", "7"}, {"af_score", "1234"}}));

  std::vector<std::string> info;
  // Other log levels are left out, and the count is asserted before indexing so that a missing
  // line fails the test instead of reading past the end.
  for (const LogLine& l : logs.Lines())
    if (l.level == LogLevel::Info) info.push_back(l.text);
  ASSERT_EQ(info.size(), 2u);
  EXPECT_NE(info[0].find("LogAppEvent"), std::string::npos);
  EXPECT_NE(info[1].find("SendEvent"), std::string::npos);
}

TEST_F(AnalyticsTest, NotReadyUntilTheSocialSdkFinishesStarting) {
  // The deferred start stays pending until CompletePendingInit, which lets the test look at the
  // state in between. Attribution is already running, so the social SDK alone decides readiness
  // here.
  SocialSdk::Configure({.deferInit = true});
  AttributionSdk::Start();
  BootSocial();
  EXPECT_FALSE(EventSender::Instance().IsReady());
  EXPECT_EQ(SocialSdk::ActivationCount(), 0);
  SocialSdk::CompletePendingInit();
  EXPECT_TRUE(EventSender::Instance().IsReady());
  EXPECT_EQ(SocialSdk::ActivationCount(), 1);
}

TEST_F(AnalyticsTest, SocialStartUpSurvivesSceneLoadsAndActivatesOnceStarted) {
  // The scene is empty, so a component found after the load can only be the one booted before it.
  world.RegisterScene("Next", [](World&) {});
  BootSocial();
  EXPECT_TRUE(SocialSdk::IsInitialized());
  EXPECT_EQ(SocialSdk::ActivationCount(), 1);
  world.LoadSceneImmediate("Next");
  EXPECT_NE(world.FindObjectOfType<SocialSdkInitialize>(), nullptr);

  BootSocial();  // already initialised: only tells it the app is active again
  // The second boot raises the count from 1 to 2 while the SDK is already initialised.
  EXPECT_EQ(SocialSdk::ActivationCount(), 2);
}

// A failed start is reported as information and not as an error, and the app is never activated.
TEST_F(AnalyticsTest, FailedSocialStartUpIsOneInformationLine) {
  SocialSdk::Configure({.initSucceeds = false});
  LogCapture logs;
  BootSocial();
  EXPECT_EQ(logs.Count(LogLevel::Info, "Social SDK"), 1);
  EXPECT_EQ(SocialSdk::ActivationCount(), 0);
}

// Adds up the scaled frame times, so its sum stands still while the time scale is zero.
struct ScaledClock : Behaviour {
  double scaled = 0;
  void Update() override { scaled += GetWorld().GetTime().DeltaTime(); }
};

TEST_F(AnalyticsTest, SocialScreensFreezeScaledTimeUntilTheGameIsShownAgain) {
  auto* clock = world.CreateObject("Clock")->AddComponent<ScaledClock>();
  BootSocial();
  world.RunFrames(6);
  SocialSdk::ReportGameShown(false);
  const double frozenAt = clock->scaled;
  world.RunFrames(30);
  // Exact equality is right here: frames with a scaled time of zero add nothing to the sum.
  EXPECT_EQ(clock->scaled, frozenAt);
  SocialSdk::ReportGameShown(true);
  world.RunFrames(6);
  // Six frames of 1/60 s make 0.1 s; the tolerance covers rounding in the summed frame times.
  EXPECT_NEAR(clock->scaled, frozenAt + 0.1, 1e-4);

  // A component gone meanwhile must not matter: the SDK keeps the callbacks.
  world.Destroy(world.FindObjectOfType<SocialSdkInitialize>());
  // Lets a frame pass after Destroy, so the callback below arrives once the component's removal
  // has been processed.
  world.RunFrame(1.0f / 60.0f);
  SocialSdk::ReportGameShown(false);
  EXPECT_EQ(world.GetTime().TimeScale(), 0);
}

TEST_F(AnalyticsTest, AnalyticsSdkStartsOnStartAndOnEveryTrackingAnswer) {
  auto* c = world.CreateObject("Analytics")->AddComponent<AnalyticsSdkInitialize>();
  c->_Start();
  EXPECT_TRUE(GameAnalyticsSdk::IsInitialized());
  using O = GameAnalyticsSdk::TrackingOutcome;
  // Taken after the start, so the loop counts only the initialisations that follow an answer. Each
  // outcome must add exactly one, denied and restricted included.
  int calls = GameAnalyticsSdk::InitializeCount();
  for (O outcome : {O::NotDetermined, O::Restricted, O::Denied, O::Authorized}) {
    GameAnalyticsSdk::Configure({.trackingOutcome = outcome});
    GameAnalyticsSdk::RequestTrackingAuthorization(*c);
    EXPECT_EQ(GameAnalyticsSdk::InitializeCount(), ++calls);
  }
}

TEST_F(AnalyticsTest, UnwritableEventLogLosesTheEventWithAnError) {
  fs::create_directories(dir);
  fs::create_directories(dir / "analytics_events.jsonl");  // a folder where the file should be
  BootSocial();
  AttributionSdk::Start();
  LogCapture logs;
  // Sending still returns true, because the result tells whether the receivers were ready and not
  // whether the lines were stored. The loss shows up as two errors, one for each service's event.
  EXPECT_TRUE(EventSender::Instance().SendLevelClear(0, 0));
  EXPECT_EQ(logs.Count(LogLevel::Error, "analytics_events.jsonl: cannot be written"), 2);
}

TEST_F(AnalyticsTest, SettingsAssetConfiguresTheStandIns) {
  EXPECT_TRUE(SdkSettings::Load("Sdk/SdkSettings"));
  LogCapture logs;
  // One good and one bad value together: the bad one is reported by its path in the document, the
  // good one still takes effect, and the call as a whole succeeds.
  EXPECT_TRUE(SdkSettings::FromJson(
      R"({"social": {"initSucceeds": false}, "attribution": {"startSucceeds": "no"}})", "t"));
  EXPECT_TRUE(logs.Contains(LogLevel::Error,
                            "SdkSettings t: /attribution/startSucceeds: expected true or false"));
  BootSocial();
  EXPECT_FALSE(SocialSdk::IsInitialized());
  AttributionSdk::Start();
  EXPECT_FALSE(AttributionSdk::IsStopped());  // the bad value kept its default
  // A document whose top level is not an object is refused outright.
  EXPECT_FALSE(SdkSettings::FromJson("[]", "t"));
}

}  // namespace
