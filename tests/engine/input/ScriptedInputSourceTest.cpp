// Input scripts: the file format, when actions fire, and the virtual finger a bot drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "support/TempFolder.h"

namespace {
using namespace engine;

// Plays JSON input scripts and direct finger calls through a World that holds an InputService, and
// checks what the service reports after each frame. Load parses the text and hands the script to
// the source; Frame then runs the world for a sixtieth of a second, in which the due actions turn
// into touches, mouse state and typed text. Tests therefore load or press first, run a frame, and
// read last. Malformed scripts are checked without running a frame, by the empty parse result and
// the logged error.
class ScriptedInputTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no script clock or held finger carries over
  // from one test to another.
  void SetUp() override {
    log::SetConsoleEnabled(false);
    input = world.AddService<InputService>();
    source = input->Scripted();
  }
  // A script that fails to parse never reaches the source. Moving the value out leaves the
  // optional engaged, so has_value still tells whether parsing succeeded.
  bool Load(const char* json) {
    auto script = InputScript::Parse(json, "test.json");
    if (script) source->Load(std::move(*script));
    return script.has_value();
  }
  void Frame() { world.RunFrame(1.0f / 60.0f); }
  TouchPhase Phase() const { return input->GetTouch(0).phase; }

  World world;
  InputService* input = nullptr;
  ScriptedInputSource* source = nullptr;
};

TEST_F(ScriptedInputTest, WithoutASourceTheServiceReportsNoInput) {
  Frame();
  EXPECT_NE(source, nullptr);
  EXPECT_EQ(input->TouchCount(), 0);
  EXPECT_FALSE(input->GetMouseButton());
  EXPECT_EQ(InputService::Find(), input);
}

TEST_F(ScriptedInputTest, FramesCountFromTheFirstFramePlayed) {
  world.RunFrames(5);  // the clock starts when the script is loaded, not with the world
  ASSERT_TRUE(Load(R"({"actions": [
      {"frame": 2, "action": "press", "at": [10, 20]},
      {"frame": 4, "action": "release"}]})"));
  // Script frames 0 and 1, on which nothing is due.
  Frame();
  Frame();
  EXPECT_EQ(input->TouchCount(), 0);
  Frame();  // script frame 2
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(Phase(), TouchPhase::Began);
  EXPECT_EQ(input->GetTouch(0).position, Vec2(10, 20));
  Frame();
  EXPECT_EQ(Phase(), TouchPhase::Stationary);
  Frame();
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  // Finished turns true on the frame that plays the last action, while the Ended touch is still
  // being reported.
  EXPECT_TRUE(source->Finished());
}

TEST_F(ScriptedInputTest, AScriptLoadedRightAfterAnotherStillPlaysItsFrameZero) {
  ASSERT_TRUE(Load(R"({"actions": [{"frame": 0, "action": "press", "at": [1, 1]}]})"));
  Frame();
  // Loading restarts the frame count, so frame 0 comes round again. Nothing released the first
  // script's finger, so it stays down and the total is two.
  ASSERT_TRUE(Load(R"({"actions": [{"frame": 0, "action": "press", "finger": 1, "at": [2, 2]}]})"));
  Frame();
  EXPECT_EQ(input->TouchCount(), 2);
}

TEST_F(ScriptedInputTest, TimesFireOnTheFirstFrameThatReachesThem) {
  ASSERT_TRUE(Load(R"({"actions": [{"time": 0.5, "action": "press", "at": [1, 1]}]})"));
  // Frames 0 to 29 must stay empty: frame 29 is at 29 / 60 = 0.483 s, short of 0.5.
  for (int frame = 0; frame < 30; ++frame) {
    Frame();
    ASSERT_EQ(input->TouchCount(), 0) << "frame " << frame;
  }
  Frame();  // frame 30 at 60 fps is 0.5 s, whatever the float rounding of frame times
  EXPECT_EQ(input->TouchCount(), 1);
}

TEST_F(ScriptedInputTest, DragGlidesAndReleasesTheFrameAfterArriving) {
  ASSERT_TRUE(Load(R"({"actions": [
      {"frame": 0, "action": "drag", "from": [100, 100], "to": [100, 200], "frames": 4}]})"));
  Frame();
  EXPECT_EQ(Phase(), TouchPhase::Began);
  // The 100 pixels are split over 4 frames, 25 each. The press frame is not one of the four, so
  // the whole drag takes six: Began, four Moved, Ended.
  for (float y : {125.f, 150.f, 175.f, 200.f}) {
    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Moved);
    EXPECT_EQ(input->GetTouch(0).position, Vec2(100, y));
    EXPECT_EQ(input->GetTouch(0).deltaPosition, Vec2(0, 25));
  }
  Frame();
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  EXPECT_EQ(input->GetTouch(0).position, Vec2(100, 200));
}

TEST_F(ScriptedInputTest, FirstFingerDrivesTheMouseUnlessMirroringIsOff) {
  ASSERT_TRUE(Load(R"({"actions": [
      {"frame": 0, "action": "press", "at": [10, 10]},
      {"frame": 0, "action": "press", "finger": 1, "at": [90, 90]},
      {"frame": 1, "action": "move", "finger": 1, "at": [80, 80]},
      {"frame": 2, "action": "release"}]})"));
  Frame();
  EXPECT_TRUE(input->GetMouseButtonDown());
  EXPECT_EQ(input->MousePosition(), Vec2(10, 10));
  Frame();
  EXPECT_EQ(input->MousePosition(), Vec2(10, 10));  // the second finger is not the mouse
  // The release names no finger, yet it lifts the one that drives the mouse.
  Frame();
  EXPECT_TRUE(input->GetMouseButtonUp());

  // Finger 1 is still down from the first script, which is why two touches are expected after this
  // single press. The mouse button was already released, so a held button here could only come
  // from the new press.
  ASSERT_TRUE(Load(R"({"mirrorMouse": false, "actions": [
      {"frame": 0, "action": "press", "at": [10, 10]}]})"));
  Frame();
  Frame();
  EXPECT_EQ(input->TouchCount(), 2);
  EXPECT_FALSE(input->GetMouseButton());
}

TEST_F(ScriptedInputTest, VirtualFingerShowsOnTheNextFrame) {
  source->PressAt({50, 60});
  // IsPressed follows the call at once, ahead of the frame that reports the touch. The same holds
  // after Release, where it is false before Ended has been seen.
  EXPECT_TRUE(source->IsPressed());
  Frame();
  EXPECT_EQ(Phase(), TouchPhase::Began);
  source->MoveTo({70, 60});
  Frame();
  EXPECT_EQ(input->GetTouch(0).deltaPosition, Vec2(20, 0));
  EXPECT_EQ(input->MousePosition(), Vec2(70, 60));
  source->Release();
  EXPECT_FALSE(source->IsPressed());
  Frame();
  EXPECT_EQ(Phase(), TouchPhase::Ended);
  EXPECT_TRUE(input->GetMouseButtonUp());
}

TEST_F(ScriptedInputTest, ScriptSetsTheScreenAndTheDesktopFlag) {
  // An empty action list is accepted, and the settings beside it still take effect.
  ASSERT_TRUE(Load(R"({"desktop": true, "dpi": 401, "screen": [1080, 1920], "actions": []})"));
  Frame();
  EXPECT_TRUE(input->IsDesktop());
  EXPECT_EQ(input->Dpi(), 401);
  EXPECT_EQ(input->ScreenSize(), Vec2(1080, 1920));
}

TEST_F(ScriptedInputTest, KeyboardActionsReachTheirFrameOnce) {
  // Both frame 1 actions land in the same frame. The backspace is counted on its own and does not
  // eat into the typed text, so "4あ" arrives whole next to a count of 1.
  ASSERT_TRUE(Load(R"({"actions": [{"frame": 1, "action": "text", "text": "4あ"},
                                   {"frame": 1, "action": "key", "key": "backspace"},
                                   {"frame": 2, "action": "key", "key": "enter"}]})"));
  Frame();
  EXPECT_EQ(input->State().text.typed, "");
  Frame();
  EXPECT_EQ(input->State().text.typed, "4あ");
  EXPECT_EQ(input->State().text.backspaces, 1);
  EXPECT_FALSE(input->State().text.submit);
  Frame();
  EXPECT_EQ(input->State().text.typed, "");
  EXPECT_EQ(input->State().text.backspaces, 0);
  EXPECT_TRUE(input->State().text.submit);
  EXPECT_TRUE(source->Finished());
}

TEST_F(ScriptedInputTest, MalformedScriptsAreRejectedWithTheFault) {
  // The fault is just a piece of the expected message, so a case pins down the place or the reason
  // and not the full wording.
  struct Case {
    const char* json;
    const char* fault;
  };
  // Paths count actions from zero, so "/actions/1" is the second one. "[1, 2" has five characters,
  // and column 6 is the point just past its end. The "dpi" case holds two faults, the string and
  // the "x" in "at": the first is spelled out and the other only counted.
  const Case cases[] = {
      {"[1, 2", "parse error at line 1, column 6"},
      {R"({"actions": 3})", "/actions: expected an array, found number"},
      {R"({"desktop": true})", "needs an \"actions\" list"},
      {R"({"actions": [{"action": "press", "at": [1, 1]}]})", "/actions/0: needs exactly one"},
      {R"({"actions": [{"frame": 1, "time": 1, "action": "tap", "at": [1, 1]}]})",
       "/actions/0: needs exactly one"},
      {R"({"actions": [{"frame": 0, "action": "release"}, {"frame": -1, "action": "release"}]})",
       "/actions/1/frame: -1 is outside 0 to"},
      {R"({"actions": [{"frame": 0, "action": "release"}, {"frame": 2.5, "action": "release"}]})",
       "/actions/1/frame: expected an integer, found 2.5"},
      {R"({"dpi": "high", "actions": [{"frame": 0, "action": "tap", "at": [1, "x"]}]})",
       "/dpi: expected a number, found string (and 1 more)"},
      {R"({"actions": [{"frame": 0, "action": "jump"}]})", "unknown action \"jump\""},
      {R"({"actions": [{"frame": 0, "action": "press"}]})", "\"press\" needs \"at\""},
      {R"({"actions": [{"frame": 0, "action": "move", "at": [1]}]})",
       "/actions/0/at: expected [x, y], found array"},
      {R"({"actions": [{"frame": 0, "action": "drag", "from": [1, 1]}]})", "needs \"from\" and"},
      {R"({"actions": [{"frame": 0, "action": "tap", "at": [1, 1], "frames": 0}]})",
       "at least 1 frame"},
      {R"({"actions": [{"frame": 0, "action": "cancel", "device": "mouse"}]})", "cannot be"},
      {R"({"screen": [0, 10], "actions": []})", "positive size"},
      {R"({"actions": [{"frame": 0, "action": "text", "text": 5}]})", "\"text\" needs"},
      {R"({"actions": [{"frame": 0, "action": "key", "key": "tab"}]})", "\"key\" must be"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps a message logged by an earlier one from satisfying this
    // one's checks.
    LogCapture logs;
    EXPECT_FALSE(InputScript::Parse(c.json, "bad.json")) << c.json;
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Input script bad.json: ")) << c.json;
    EXPECT_TRUE(logs.Contains(LogLevel::Error, c.fault)) << c.json;
  }
}

TEST_F(ScriptedInputTest, LoadsFromAFileAndKeepsTheOldScriptWhenTheFileIsBad) {
  const testsupport::TempFolder folder;
  const auto& dir = folder.Path();
  const auto good = dir / "good.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFile reads it.
  std::ofstream(good) << R"({"actions": [{"frame": 1, "action": "tap", "at": [5, 5]}]})";
  ASSERT_TRUE(source->LoadFile(good));

  LogCapture logs;
  EXPECT_FALSE(source->LoadFile(dir / "missing.json"));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "missing.json: cannot be read"));
  // Script frames 0 and 1, with the tap due on the second. Had the failed load dropped the good
  // script, the count would be 0.
  Frame();
  Frame();
  EXPECT_EQ(input->TouchCount(), 1);  // the good script still plays
}

}  // namespace
