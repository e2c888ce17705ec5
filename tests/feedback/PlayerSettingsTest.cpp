// The player's sound and vibration switches: kept in their own file across launches, applied to
// the sound output and the vibrator, and a damaged file falls back to the defaults with a warning
// that names it. The save file is never touched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "feedback/PlayerSettings.h"
#include "feedback/Vibrator.h"

namespace {
namespace fs = std::filesystem;
using engine::LogLevel;

// Each test gets a fresh directory as the persistent data path, so no settings file carries over
// from one test to the next. That path and the vibrator switch are process-wide, which is why both
// are put back afterwards.
class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and `pattern` holds
    // the real directory name only after the call.
    std::string pattern = (fs::temp_directory_path() / "settingstest-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    previousPath = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath(dir.string());
  }
  void TearDown() override {
    // The world goes first, while its directory and path still stand.
    launch.reset();
    Vibrator::SetEnabled(true);
    engine::Paths::SetPersistentDataPath(previousPath);
    fs::remove_all(dir);
  }

  // One launch of the game: a world with a sound output and the settings loaded on creation.
  struct Launch {
    Launch() {
      // The sound output must exist before the settings component, which loads on creation and
      // applies the mute to it.
      audio = world.AddService<engine::AudioService>(std::make_unique<engine::NullAudioBackend>());
      settings = world.CreateObject("Settings")->AddComponent<PlayerSettings>();
    }
    engine::World world;
    engine::AudioService* audio = nullptr;
    PlayerSettings* settings = nullptr;
  };
  // The old world is destroyed before the new one is built, so a second launch can know a switch
  // only from the file or from process-wide state. References from an earlier call dangle after
  // this.
  PlayerSettings& Relaunch() {
    launch.reset();
    launch = std::make_unique<Launch>();
    return *launch->settings;
  }
  void Write(const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following Relaunch reads it.
    std::ofstream(dir / "playersettings.json", std::ios::binary) << text;
  }
  // A missing file reads as an empty string.
  std::string Text() const {
    std::ifstream in(dir / "playersettings.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
  std::string previousPath;
  std::unique_ptr<Launch> launch;
};

TEST_F(PlayerSettingsTest, SwitchesAreKeptAcrossLaunchesAndApplied) {
  engine::LogCapture logs;
  PlayerSettings& first = Relaunch();
  EXPECT_TRUE(first.SoundOn());
  EXPECT_TRUE(first.VibrationOn());
  EXPECT_FALSE(fs::exists(dir / "playersettings.json")) << "nothing to keep yet";

  first.SetSoundOn(false);
  first.SetVibrationOn(false);
  first.SetGhostOn(false);
  // Checked straight after the setters: each switch is applied and written at once, with no
  // separate save step.
  EXPECT_TRUE(launch->audio->Muted());
  EXPECT_FALSE(Vibrator::IsEnabled());
  EXPECT_EQ(Text(), R"({"sound":false,"vibration":false,"ghost":false})");

  // The vibrator's switch outlives the launch. Turning it on here means the disabled state
  // expected below can only come from loading the file.
  Vibrator::SetEnabled(true);
  PlayerSettings& second = Relaunch();
  EXPECT_FALSE(second.SoundOn());
  EXPECT_FALSE(second.VibrationOn());
  EXPECT_FALSE(second.GhostOn());
  EXPECT_TRUE(launch->audio->Muted());
  EXPECT_FALSE(Vibrator::IsEnabled());

  second.SetSoundOn(true);
  EXPECT_FALSE(launch->audio->Muted());
  EXPECT_FALSE(fs::exists(dir / "savedata.json"));
  EXPECT_EQ(logs.Count(LogLevel::Warning), 0);
}

TEST_F(PlayerSettingsTest, ADamagedFileGivesTheDefaultsAndAWarningNamingIt) {
  // Nothing at all, a cut-off object, an array in place of an object, and a value of the wrong
  // type. In the last, the valid "vibration": false is dropped too: one bad value discards the
  // whole file, so vibration still reads as on.
  const char* damaged[] = {
      "",
      "{\"sound\": fals",
      "[true, false]",
      R"({"sound": "off", "vibration": false})",
  };
  for (const char* text : damaged) {
    Write(text);
    // A new capture for each text, so the count of one warning is per launch.
    engine::LogCapture logs;
    PlayerSettings& settings = Relaunch();
    EXPECT_TRUE(settings.SoundOn()) << text;
    EXPECT_TRUE(settings.VibrationOn()) << text;
    EXPECT_FALSE(launch->audio->Muted()) << text;
    EXPECT_EQ(logs.Count(LogLevel::Warning, (dir / "playersettings.json").string()), 1) << text;
  }
  // The next switch rewrites the file whole.
  launch->settings->SetVibrationOn(false);
  EXPECT_EQ(Text(), R"({"sound":true,"vibration":false,"ghost":true})");
}

// What may sit at the settings' names: nothing hangs the game, nothing is read whole into memory,
// and a switch never writes through a planted link.
TEST_F(PlayerSettingsTest, PlantedFilesNeitherHangNorAreFollowed) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir)> plant;
    const char* loadWarning;  // empty: loads quietly
  };
  // Opening a FIFO for reading normally blocks until a writer appears, so Relaunch returning at
  // all is part of the check.
  const Case cases[] = {
      {"a FIFO as the file",
       [](const fs::path& d) { ::mkfifo((d / "playersettings.json").c_str(), 0600); },
       "not a regular file"},
      {"a runaway file",
       [](const fs::path& d) {
         // One byte past the limit, the smallest size that has to be refused.
         std::ofstream(d / "playersettings.json")
             << std::string(PlayerSettings::kMaxFileBytes + 1, ' ');
       },
       "allowed"},
      {"a FIFO at the old temporary name",
       [](const fs::path& d) { ::mkfifo((d / "playersettings.json.tmp").c_str(), 0600); }, ""},
      {"a link at the old temporary name",
       [](const fs::path& d) { fs::create_symlink(d / "victim", d / "playersettings.json.tmp"); },
       ""},
  };
  for (const auto& c : cases) {
    // Clears the last case's plants; removing a link removes the link itself, not what it points
    // to.
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    std::ofstream(dir / "victim") << "someone else's";
    c.plant(dir);
    engine::LogCapture logs;
    PlayerSettings& settings = Relaunch();
    EXPECT_TRUE(settings.SoundOn()) << c.name;
    if (*c.loadWarning == '\0') {
      EXPECT_EQ(logs.Count(LogLevel::Warning), 0) << c.name;
    } else {
      EXPECT_TRUE(logs.Contains(LogLevel::Warning, (dir / "playersettings.json").string()))
          << c.name;
      EXPECT_TRUE(logs.Contains(LogLevel::Warning, c.loadWarning)) << c.name;
    }
    settings.SetSoundOn(false);
    // Text opens the file by name and would block on a FIFO, so in the first case the switch must
    // have put a regular file in its place.
    EXPECT_EQ(Text(), R"({"sound":false,"vibration":true,"ghost":true})") << c.name;
    // Read after the switch has written, since writing through the link would have changed this
    // text.
    std::ifstream victim(dir / "victim");
    std::string kept;
    std::getline(victim, kept);
    EXPECT_EQ(kept, "someone else's") << c.name;
  }
}

TEST_F(PlayerSettingsTest, KeysLeftOutKeepTheirDefaults) {
  // "sound" is absent and stays on, while the unknown "other" does not stop "vibration" from being
  // taken.
  Write(R"({"vibration": false, "other": 3})");
  PlayerSettings& settings = Relaunch();
  EXPECT_TRUE(settings.SoundOn());
  EXPECT_FALSE(settings.VibrationOn());
}

}  // namespace
