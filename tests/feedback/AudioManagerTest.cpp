/*
 * Tests the sound effect manager: how many sounds of one type may overlap, when a slot becomes
 * free again and how loud a sound is. The fixture joins a manager, an audio source and a hand-made
 * sound table to a backend that only records what was played, and drives real time from a plain
 * variable. Tests fill table entries, move the clock, request sounds and compare the recorded
 * sounds with the manager's play records. Separate tests cover the linear to decibel conversion
 * and the loading of sound tables from assets, both the shipped one and one with broken recipes.
 */
#include "feedback/AudioManagment/AudioManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "content/SoundContent.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "feedback/AudioManagment/AudioMixerExtension.h"
#include "feedback/AudioManagment/AudioSourceExtensions.h"
#include "support/AssetsDirGuard.h"
#include "support/TempFolder.h"

namespace {

using Common::AudioManagment::AudioManager;
using Common::AudioManagment::SEParam;
using SE = SEParam::SEType;

// Builds a clip of a given length at 1000 samples per second, so 0.3 seconds becomes 300 equal
// samples.
engine::AudioClipPtr Clip(const std::string& name, float seconds) {
  return std::make_shared<engine::AudioClip>(
      name, 1000, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100));
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Real time is whatever the test last stored in now, so clips run out without any waiting.
    world.GetTime().SetRealtimeClock([this] { return now; });
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The raw pointer has to be taken before the move below, which leaves the unique_ptr empty;
    // the audio service then owns the backend.
    null = backend.get();
    world.AddService<engine::AudioService>(std::move(backend));
    auto* obj = world.CreateObject("AudioManager");
    auto* source = obj->AddComponent<engine::AudioSource>();
    manager = obj->AddComponent<AudioManager>();
    manager->m_AudioSource.Reset(source);
    table = std::make_shared<SEParam>();
    // Entries are indexed by the numeric value of the type. Set does not check the index, so it
    // may only be used for types below 6.
    table->m_SoundEffects.resize(6);
    manager->m_SEParam = table;
  }
  void Set(SE type, float seconds, int maxCount, float volume = 1) {
    auto& d = table->m_SoundEffects[static_cast<size_t>(type)];
    d.m_Clip = Clip(SETypeName(type), seconds);
    d.m_MaxPlayingCount = maxCount;
    d.m_Volume = volume;
  }
  // Moves the real-time clock and runs one frame there.
  void At(double t) {
    now = t;
    world.RunFrame(1.0f / 60);
  }
  size_t Played() const { return null->PlayedSounds().size(); }

  engine::World world;
  double now = 0;
  engine::NullAudioBackend* null = nullptr;
  AudioManager* manager = nullptr;
  std::shared_ptr<SEParam> table;
};

TEST_F(AudioManagerTest, OneAtATimeCountsRealTimeEvenWhenPaused) {
  Set(SE::MaterialGetting, 0.3f, 1, 0.7f);
  At(0);
  // Three requests at the same moment give one sound, as the limit is 1; the other two are
  // dropped, not queued.
  for (int i = 0; i < 3; ++i) manager->PlaySE(SE::MaterialGetting);
  ASSERT_EQ(Played(), 1u);
  EXPECT_FLOAT_EQ(null->PlayedSounds()[0].volume, 0.7f);
  EXPECT_EQ(null->PlayedSounds()[0].clip, "MaterialGetting");

  world.GetTime().SetTimeScale(0);  // the game pauses; real time goes on
  At(0.2);
  manager->PlaySE(SE::MaterialGetting);
  EXPECT_EQ(Played(), 1u);
  // The clip started at 0 and lasts 0.3 seconds, so 0.2 is too early and 0.31 is late enough. The
  // ended record is used again, which keeps the list at one entry.
  At(0.31);
  manager->PlaySE(SE::MaterialGetting);
  EXPECT_EQ(Played(), 2u);
  EXPECT_EQ(manager->m_PlayDataList.size(), 1u);
}

TEST_F(AudioManagerTest, TwoOverlapAndTheFirstFreeRecordIsReused) {
  Set(SE::WallBreak, 1.0f, 2);
  const struct {
    double t;
    // Sounds end one second after they start. At 0.4 both slots are taken, until 1.0 and 1.2, so
    // the request is dropped. At 1.1 the first is free and is taken over with the end time 1.1 +
    // 1.0 = 2.1, while the second keeps 1.2.
    size_t playedAfter;
  } steps[] = {{0.0, 1}, {0.2, 2}, {0.4, 2}, {1.1, 3}};
  for (const auto& s : steps) {
    At(s.t);
    manager->PlaySE(SE::WallBreak);
    EXPECT_EQ(Played(), s.playedAfter) << "t = " << s.t;
  }
  ASSERT_EQ(manager->m_PlayDataList.size(), 2u);
  EXPECT_NEAR(manager->m_PlayDataList[0].EndTime, 2.1f, 1e-5);  // reused first record
  EXPECT_NEAR(manager->m_PlayDataList[1].EndTime, 1.2f, 1e-5);
}

TEST_F(AudioManagerTest, RecordsNeverOutgrowTheRoomMadeForTheTypesLimits) {
  Set(SE::WallBreak, 0.5f, 2);
  Set(SE::MaterialGetting, 0.3f, 3);
  At(0);  // the manager starts
  const size_t room = manager->m_PlayDataList.capacity();
  // The limits 2 and 3 add up to 5 records, and room for them must be there after the first frame.
  EXPECT_GE(room, 5u);
  // Two seconds of play with more requests per frame than the limits allow, long enough for both
  // clips to end and restart several times. An unchanged capacity shows that the list did not
  // reallocate on the way.
  for (int frame = 0; frame < 120; ++frame) {
    At(frame / 60.0);
    for (int i = 0; i < 4; ++i) {
      manager->PlaySE(SE::WallBreak);
      manager->PlaySE(SE::MaterialGetting);
    }
  }
  EXPECT_LE(manager->m_PlayDataList.size(), 5u);
  EXPECT_EQ(manager->m_PlayDataList.capacity(), room);
}

TEST_F(AudioManagerTest, ExpiryPassFreesRecordsEveryFrame) {
  Set(SE::Win, 0.5f, 1);
  At(0);
  manager->PlaySE(SE::Win);
  EXPECT_TRUE(manager->m_PlayDataList[0].IsPlaying);
  // The clip ends at exactly 0.5, and a sound whose end time has been reached counts as over. No
  // request is made here, so the frame alone has to free the record.
  At(0.5);
  EXPECT_FALSE(manager->m_PlayDataList[0].IsPlaying);
}

TEST_F(AudioManagerTest, TypesAreLimitedSeparately) {
  Set(SE::Win, 1.0f, 1);
  Set(SE::Lose, 1.0f, 1);
  manager->PlaySE(SE::Win);
  manager->PlaySE(SE::Lose);
  // The second Win is refused by its own limit; the Lose in between neither uses up nor frees a
  // Win slot.
  manager->PlaySE(SE::Win);
  EXPECT_EQ(Played(), 2u);
}

TEST_F(AudioManagerTest, NoneAndMissingEntries) {
  manager->PlaySE(SE::None);  // element 0 empty
  manager->PlaySE(SE::Lose);  // no clip
  EXPECT_EQ(Played(), 0u);
  // Type None has no special treatment: once its entry holds a clip it plays like the others.
  Set(SE::None, 0.1f, 1);
  manager->PlaySE(SE::None);
  EXPECT_EQ(Played(), 1u);
  table->m_SoundEffects[2].m_MaxPlayingCount = 0;
  table->m_SoundEffects[2].m_Clip = Clip("Lose", 0.1f);
  manager->PlaySE(SE::Lose);  // a limit of 0 never plays
  EXPECT_EQ(Played(), 1u);
}

TEST_F(AudioManagerTest, TypeOutsideTheTableLogsItsNumber) {
  engine::LogCapture logs;
  // The value 9 has no enumerator, so the message falls back to the number; the known type further
  // down is logged by name.
  manager->PlaySE(static_cast<SE>(9));
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "無効な番号です。SEType[9]"), 1);
  // Only indices 0 to 2 remain, which puts MaterialGetting outside the table although it is a
  // proper type.
  table->m_SoundEffects.resize(3);
  manager->PlaySE(SE::MaterialGetting);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "無効な番号です。SEType[MaterialGetting]"), 1);
  EXPECT_EQ(Played(), 0u);
}

TEST_F(AudioManagerTest, PositionPlaysAtThePointAndStillCounts) {
  Set(SE::SpinningTopCollide, 1.0f, 1, 0.5f);
  manager->PlaySE(SE::SpinningTopCollide, engine::Vec3(0, 0, 3));
  ASSERT_EQ(Played(), 1u);
  EXPECT_FLOAT_EQ(null->PlayedSounds()[0].volume, 0.5f);  // no listener: no fade
  // Sounds played at a point and plain ones share one count per type, so the limit of 1 is already
  // used up.
  manager->PlaySE(SE::SpinningTopCollide);
  EXPECT_EQ(Played(), 1u);
}

TEST_F(AudioManagerTest, SourceVolumeAndMissingSource) {
  Set(SE::Win, 1.0f, 5, 0.5f);
  // The source volume multiplies the entry volume: 0.5 * 0.5 = 0.25.
  Common::AudioManagment::AudioSourceExtensions::SetVolume(*manager->m_AudioSource, 0.5f);
  manager->PlaySE(SE::Win);
  EXPECT_FLOAT_EQ(null->PlayedSounds().back().volume, 0.25f);
  world.Destroy(manager->m_AudioSource.Get());
  // A frame runs after Destroy so that the source is gone before the next request. The clock stays
  // at 0, so the first sound still counts as playing, and the limit of 5 cannot be what stops the
  // second.
  world.RunFrame(1.0f / 60);
  manager->PlaySE(SE::Win);  // nothing to play through: dropped, not counted
  EXPECT_EQ(Played(), 1u);
  EXPECT_EQ(manager->PlayingCount(SE::Win), 1);
}

TEST(AudioMixerExtensionTest, LinearAndDecibels) {
  using Common::AudioManagment::AudioMixerExtension;
  auto mixer = engine::AudioMixer::CreateDefault();
  // Decibels are 20 * log10(linear), so 0.5 gives about -6.02. Zero, negative values and NaN have
  // no usable logarithm and land on the floor of -96. Values above 1 are not capped: 2 gives about
  // +6.02.
  const struct {
    float linear, db;
  } cases[] = {{0, -96},  {1, 0},     {0.5f, 20 * std::log10(0.5f)},
               {-1, -96}, {NAN, -96}, {2, 6.0206f}};
  for (const auto& c : cases) {
    AudioMixerExtension::SetLinearVolumeToMixerGroup(*mixer, "SEVolume", c.linear);
    float db = 1;
    ASSERT_TRUE(mixer->GetFloat("SEVolume", db));
    EXPECT_NEAR(db, c.db, 1e-3) << c.linear;
  }
  AudioMixerExtension::SetLinearVolumeToMixerGroup(*mixer, "SEVolume", 0.5f);
  EXPECT_FLOAT_EQ(AudioMixerExtension::GetLinearVolumeFromMixerGroup(*mixer, "SEVolume"), 0.5f);
  // An unknown parameter reads as full volume rather than as silence.
  EXPECT_FLOAT_EQ(AudioMixerExtension::GetLinearVolumeFromMixerGroup(*mixer, "Nope"), 1.0f);
  AudioMixerExtension::SetLinearVolumeToMixerGroup(*mixer, "Nope", 0.5f);  // ignored
}

// The shipped sound table on the real mixer (SDL's dummy driver, no sound card needed).
TEST(SoundTableTest, EverySoundOfTheShippedTablePlaysOnTheMixer) {
  // Must come before the backend is created, since SDL reads the variable when it opens audio. The
  // last argument 0 keeps a driver that is already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto table = SEParam::Load(content::kSEParamAsset);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->SoundEffects().size(), 9u);
  // Entry 0 belongs to None and stays without a clip; the other eight are checked below.
  EXPECT_FALSE(table->SoundEffects()[0].Clip());
  engine::SdlAudioBackend backend;
  ASSERT_TRUE(backend.IsOpen());
  // Lengths a player expects: a blip is short, the jingles take about a second.
  const struct {
    SE type;
    float minSeconds, maxSeconds;
  } sounds[] = {{SE::Win, 0.8f, 2.0f},
                {SE::Lose, 0.8f, 2.0f},
                {SE::WallBreak, 0.3f, 1.0f},
                {SE::MaterialGetting, 0.05f, 0.25f},
                {SE::SpinningTopCollide, 0.2f, 0.8f},
                {SE::LevelUp, 0.2f, 0.8f},
                {SE::Button, 0.03f, 0.2f},
                {SE::ComMaterialGetting, 0.05f, 0.25f}};
  for (const auto& s : sounds) {
    const auto& clip = table->SoundEffects()[static_cast<size_t>(s.type)].Clip();
    // Stops the test on a missing clip, because the next lines dereference it.
    ASSERT_TRUE(clip) << SETypeName(s.type);
    EXPECT_GE(clip->Length(), s.minSeconds) << SETypeName(s.type);
    EXPECT_LE(clip->Length(), s.maxSeconds) << SETypeName(s.type);
    EXPECT_TRUE(backend.PlayOneShot(clip, 1, 0)) << SETypeName(s.type);
  }
  // The sounds were started a moment ago and the jingles last at least 0.8 seconds, so some must
  // still be playing.
  EXPECT_GT(backend.PlayingCount(), 0);
}

TEST(SoundTableTest, MissingOrBrokenRecipeIsLoggedByNameAndSilent) {
  namespace fs = std::filesystem;
  const testsupport::TempFolder folder;
  const fs::path& dir = folder.Path();
  fs::create_directories(dir / "Sounds");
  // The stream is a temporary that closes at the end of the statement, so the file is complete on
  // disk before the table is loaded. Entry 0 is empty, entries 1 to 3 fail in different ways and
  // entry 4 is good.
  std::ofstream(dir / "Sounds" / "Table.json")
      << R"({"m_SoundEffects": [{}, {"m_Clip": "Sounds/Gone"}, {"m_Clip": "Sounds/Broken"},
           {"m_Clip": "Sounds/Bad"}, {"m_Clip": "Sounds/Good", "m_MaxPlayingCount": 3}]})";
  std::ofstream(dir / "Sounds" / "Broken.json") << "{\"layers\": [";
  std::ofstream(dir / "Sounds" / "Bad.json") << R"({"layers": [{"wave": "kazoo", "length": 1}]})";
  std::ofstream(dir / "Sounds" / "Good.json") << R"({"layers": [{"wave": "sine", "length": 0.1}]})";
  // Held in an optional so the redirected assets folder can be given back early, right after
  // loading. It is declared after the temporary folder and so is destroyed before it.
  std::optional<testsupport::AssetsDirGuard> assets(std::in_place, dir);

  engine::LogCapture logs;
  auto table = SEParam::Load("Sounds/Table");
  assets.reset();
  // Bad recipes must not fail the whole table; they only leave their own entries without a sound.
  ASSERT_TRUE(table);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Sound recipe \"Sounds/Gone\": missing"));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Sound recipe \"Sounds/Broken\""));
  // For a recipe that parses but holds a bad value, the message also gives the path to that value
  // inside the JSON.
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Sounds/Bad\": /layers/0/wave: unknown wave"));

  engine::World world;
  auto backend = std::make_unique<engine::NullAudioBackend>();
  auto* null = backend.get();
  world.AddService<engine::AudioService>(std::move(backend));
  auto* obj = world.CreateObject("Audio");
  auto* manager = obj->AddComponent<AudioManager>();
  manager->m_AudioSource.Reset(obj->AddComponent<engine::AudioSource>());
  manager->m_SEParam = table;
  // These are entries 1 to 3, whose recipes failed. A request without a clip must not leave a play
  // record either, or it would use up the type's limit.
  for (SE t : {SE::Win, SE::Lose, SE::WallBreak}) manager->PlaySE(t);
  EXPECT_TRUE(null->PlayedSounds().empty());
  EXPECT_TRUE(manager->m_PlayDataList.empty());
  // The good entry next to the broken ones still plays, even though the assets folder has already
  // been switched back.
  manager->PlaySE(SE::MaterialGetting);
  EXPECT_EQ(null->PlayedSounds().size(), 1u);
}

}  // namespace
