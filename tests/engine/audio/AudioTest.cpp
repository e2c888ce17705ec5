/*
 * Checks sound from recipe to playback. The AudioSourceTest cases put a source in a world whose
 * AudioService runs on a NullAudioBackend, so a request passes through the source's volume, the
 * mixer gains and the listener's distance and ends as a recorded volume and pan to compare. The
 * synthesiser cases turn JSON recipes into clips and check lengths, samples and error texts, also
 * with the heard and deferred switches changed. Those switches outlast the call that sets them, so
 * the tests put them back before asserting. The SDL cases drive the real backend on the dummy
 * driver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using engine::AudioClip;
using nlohmann::json;

// The rate of 1000 makes lengths easy to read: 1.5 s becomes 1500 samples, all zero. That is
// enough where a test compares the recorded request and not the sound itself.
engine::AudioClipPtr Clip(const char* name, float seconds) {
  return std::make_shared<AudioClip>(name, 1000,
                                     std::vector<int16_t>(static_cast<size_t>(seconds * 1000)));
}

TEST(AudioClipTest, LengthIsSamplesOverRate) {
  EXPECT_FLOAT_EQ(Clip("a", 1.5f)->Length(), 1.5f);
  // No samples over a valid rate gives 0 s.
  EXPECT_FLOAT_EQ(AudioClip("empty", 22050, {}).Length(), 0);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The raw pointer has to be taken before the move, because the service then owns the backend
    // and the local unique_ptr is empty.
    null = backend.get();
    service = world.AddService<engine::AudioService>(std::move(backend));
    source = world.CreateObject("Audio")->AddComponent<engine::AudioSource>();
  }
  // Declared before the pointers below, which only borrow objects that live as long as this world.
  // None of them may be deleted by a test.
  engine::World world;
  engine::NullAudioBackend* null = nullptr;
  engine::AudioService* service = nullptr;
  engine::AudioSource* source = nullptr;
};

// The source's volume multiplies the volume of the call: 0.5 * 0.8 = 0.4, and 0.5 * 1 = 0.5 when
// the call gives none. Both plays are recorded, so the second does not replace the first.
TEST_F(AudioSourceTest, OneShotsOverlapAndScaleBySourceVolume) {
  auto clip = Clip("blip", 0.1f);
  source->SetVolume(0.5f);
  source->PlayOneShot(clip, 0.8f);
  source->PlayOneShot(clip);
  ASSERT_EQ(null->PlayedSounds().size(), 2u);
  EXPECT_FLOAT_EQ(null->PlayedSounds()[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(null->PlayedSounds()[1].volume, 0.5f);
  EXPECT_EQ(null->PlayedSounds()[0].clip, "blip");
}

TEST_F(AudioSourceTest, SilentCases) {
  auto clip = Clip("blip", 0.1f);
  source->PlayOneShot(nullptr);
  source->SetMute(true);
  source->PlayOneShot(clip);
  // Mute is lifted before the source is disabled, so the last request is dropped for being
  // disabled alone.
  source->SetMute(false);
  source->SetEnabled(false);
  source->PlayOneShot(clip);
  EXPECT_TRUE(null->PlayedSounds().empty());
  // A world without sound drops requests quietly.
  engine::World quiet;
  quiet.CreateObject("A")->AddComponent<engine::AudioSource>()->PlayOneShot(clip);
}

TEST_F(AudioSourceTest, MixerGroupGainIsInDecibelsThroughParents) {
  auto clip = Clip("blip", 0.1f);
  source->SetOutputGroup("SE");
  auto& mixer = *service->Mixer();
  // A gain of -6.0206 dB is 10^(-6.0206/20), about 0.5. The group's own gain and the master's
  // multiply, so the play is recorded at 0.5 * 0.5 = 0.25.
  ASSERT_TRUE(mixer.SetFloat("SEVolume", -6.0206f));
  ASSERT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
  source->PlayOneShot(clip);
  EXPECT_NEAR(null->PlayedSounds().back().volume, 0.25f, 1e-4);
  // The bottom of the scale counts as full silence. Plain conversion would give 10^(-80/20) =
  // 0.0001, which the exact check against 0 would reject.
  mixer.SetFloat("MasterVolume", -80);
  source->PlayOneShot(clip);
  EXPECT_FLOAT_EQ(null->PlayedSounds().back().volume, 0);
  // Starts at a value a failed lookup would not leave by chance, to show that an unknown name
  // returns false and leaves the output untouched.
  float db = 1;
  EXPECT_FALSE(mixer.GetFloat("NoSuchVolume", db));
  EXPECT_FLOAT_EQ(db, 1);
  EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", 0));
}

TEST_F(AudioSourceTest, ClipAtPointFadesWithDistanceAndPans) {
  auto clip = Clip("crash", 0.1f);
  world.CreateObject("Ears")->AddComponent<engine::AudioListener>();
  struct Case {
    engine::Vec3 at;
    float volume, pan;
  };
  // Volume is full up to distance 1 and falls in a straight line to 0 at 50. At distance 10 that
  // gives 1 - (10 - 1) / (50 - 1) = 1 - 9/49, about 0.816. Sounds to the side pan fully to +1 or
  // -1, those straight ahead stay at 0. The play at distance 100 is still recorded, with volume 0.
  const Case cases[] = {
      {{0, 0, 0.5f}, 1.0f, 0.0f},
      {{10, 0, 0}, 1.0f - 9.0f / 49.0f, 1.0f},
      {{-10, 0, 0}, 1.0f - 9.0f / 49.0f, -1.0f},
      {{0, 0, 100}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    engine::AudioSource::PlayClipAtPoint(world, clip, c.at);
    EXPECT_NEAR(null->PlayedSounds().back().volume, c.volume, 1e-4);
    EXPECT_NEAR(null->PlayedSounds().back().pan, c.pan, 1e-4);
  }
}

TEST(SoundSynthTest, RendersLayersToTheirLength) {
  // The clip lasts until its latest layer ends: 0.2 + 0.05 = 0.25 s. The first layer stops at 0.1
  // s, which leaves a gap until 0.2 s.
  const json recipe = json::parse(R"({"sampleRate": 8000, "layers": [
      {"wave": "square", "length": 0.1, "freq": 440, "freqEnd": 880},
      {"wave": "noise", "start": 0.2, "length": 0.05, "lowpass": 0.5}]})");
  std::string error;
  auto clip = engine::SynthesizeSound("x", recipe, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_NEAR(clip->Length(), 0.25f, 1e-3);
  // Audible in both layers, silent in the gap between them.
  auto peak = [&](float from, float to) {
    // Largest absolute sample in the window, with seconds turned into indices at the recipe's
    // rate: 0.11 to 0.19 s covers about samples 880 to 1520. The int conversion comes before abs
    // so that -32768 has a positive counterpart.
    int p = 0;
    for (size_t i = size_t(from * 8000); i < size_t(to * 8000); ++i)
      p = std::max(p, std::abs(int(clip->Samples()[i])));
    return p;
  };
  // The windows stay 0.01 s inside the layer edges, so a soft start or end does not affect the
  // peaks.
  EXPECT_GT(peak(0.01f, 0.09f), 10000);
  EXPECT_EQ(peak(0.11f, 0.19f), 0);
  EXPECT_GT(peak(0.21f, 0.24f), 1000);
}

TEST(SoundSynthTest, BrokenRecipesNameTheFault) {
  // Each pair is a recipe and a piece of the message it must cause. The message gives the path to
  // the faulty value, so a recipe with many layers can be corrected from the log alone.
  const std::pair<const char*, const char*> cases[] = {
      {R"([1, 2])", "/: expected an object, found array"},
      {R"({"layers": []})", "\"layers\""},
      {R"({"layers": [{"length": 0.1}]})", "/layers/0: \"wave\" missing"},
      {R"({"layers": [{"wave": "organ", "length": 0.1}]})",
       "/layers/0/wave: unknown wave \"organ\""},
      {R"({"layers": [{"wave": "sine", "length": 0}]})", "/layers/0: start and length"},
      {R"({"layers": [{"wave": "sine", "length": 60}]})", "/layers/0/length: 60 is outside 0 to"},
      {R"({"layers": [{"wave": "sine", "length": 0.1, "freq": "high"}]})",
       "/layers/0/freq: expected a number, found string"},
      {R"({"layers": [{"wave": "sine", "length": 0.1, "freq": -5}]})",
       "/layers/0/freq: -5 is outside 0 to 20000"},
      {R"({"layers": [{"wave": "sine", "length": 0.1, "vibratoHz": 5, "vibratoDepth": 1e30}]})",
       "/layers/0/vibratoDepth: 1e+30 is outside 0 to 48"},
      {R"({"sampleRate": 100, "layers": [{"wave": "sine", "length": 0.1}]})",
       "/sampleRate: 100 is outside 8000 to 48000"},
  };
  for (auto [text, fault] : cases) {
    // A fresh string for each case, so a message left by the previous recipe cannot satisfy the
    // check.
    std::string error;
    EXPECT_FALSE(engine::SynthesizeSound("x", json::parse(text), error)) << text;
    EXPECT_NE(error.find(fault), std::string::npos) << text << " -> " << error;
  }
}

// A run nobody hears keeps every clip's length (what plays, and for how long) and still
// refuses broken recipes; only the samples stay silent.
TEST(SoundSynthTest, UnheardSoundsKeepTheirLengthsAndFaults) {
  const json recipe = json::parse(R"({"sampleRate": 8000, "layers": [
      {"wave": "square", "length": 0.1, "freq": 440},
      {"wave": "noise", "start": 0.2, "length": 0.05}]})");
  std::string error;
  const auto heard = engine::SynthesizeSound("x", recipe, error);
  ASSERT_TRUE(heard) << error;
  engine::SetSoundsHeard(false);
  const auto unheard = engine::SynthesizeSound("x", recipe, error);
  const auto broken = engine::SynthesizeSound("x", json::parse(R"({"layers": []})"), error);
  // Switched back before the first ASSERT that follows, since a failed ASSERT leaves the test at
  // once and later tests would get silent clips.
  engine::SetSoundsHeard(true);
  ASSERT_TRUE(unheard);
  EXPECT_EQ(unheard->Samples().size(), heard->Samples().size());
  EXPECT_EQ(unheard->SampleRate(), heard->SampleRate());
  EXPECT_TRUE(std::all_of(unheard->Samples().begin(), unheard->Samples().end(),
                          [](int16_t v) { return v == 0; }));
  EXPECT_FALSE(broken);
  EXPECT_NE(error.find("\"layers\""), std::string::npos) << error;
}

// Deferred clips keep their lengths (what plays, and for how long) before they are made, come out
// sample for sample as made at once, and are made shortest first; broken recipes still fail.
TEST(SoundSynthTest, DeferredSoundsKeepTheirLengthsAndRenderTheSameSamples) {
  const json longer = json::parse(R"({"sampleRate": 8000, "gain": 0.7, "layers": [
      {"wave": "square", "length": 0.1, "freq": 440, "vibratoHz": 6, "vibratoDepth": 1},
      {"wave": "noise", "start": 0.2, "length": 0.05, "lowpass": 0.3}]})");
  const json shorter =
      json::parse(R"({"sampleRate": 8000, "layers": [{"wave": "saw", "length": 0.05}]})");
  std::string error;
  const auto eagerLong = engine::SynthesizeSound("long", longer, error);
  const auto eagerShort = engine::SynthesizeSound("short", shorter, error);
  ASSERT_TRUE(eagerLong && eagerShort) << error;
  // Makes whatever earlier tests left waiting. A leftover clip could otherwise be picked first
  // below and upset the expected order.
  while (engine::RenderDeferredSound()) {
  }
  engine::SetSoundsDeferred(true);
  const auto lazyLong = engine::SynthesizeSound("long", longer, error);
  const auto lazyShort = engine::SynthesizeSound("short", shorter, error);
  const auto broken = engine::SynthesizeSound("x", json::parse(R"({"layers": []})"), error);
  // Only clips synthesised while the switch is on are deferred. It goes off before the assertions
  // so that an early exit cannot leave it on.
  engine::SetSoundsDeferred(false);
  ASSERT_TRUE(lazyLong && lazyShort);
  EXPECT_FALSE(broken);
  EXPECT_FALSE(lazyLong->Rendered());
  // Asking for the length does not make the samples; the clip is still unrendered further down.
  EXPECT_FLOAT_EQ(lazyLong->Length(), eagerLong->Length());
  // One call makes one clip. The short one has 0.05 s against 0.25 s, so it goes first although it
  // was requested second.
  EXPECT_TRUE(engine::RenderDeferredSound());
  EXPECT_TRUE(lazyShort->Rendered()) << "the shortest first";
  EXPECT_FALSE(lazyLong->Rendered());
  EXPECT_EQ(lazyShort->Samples(), eagerShort->Samples());
  // Asked for before its turn, a clip is made there and then.
  EXPECT_EQ(lazyLong->Samples(), eagerLong->Samples());
  // Reading the samples above already made the long clip, so no work is left and the call returns
  // false.
  EXPECT_FALSE(engine::RenderDeferredSound());
}

TEST(SoundSynthTest, MissingRecipeLogsItsName) {
  // Must exist before the load, since it has to be listening when the error is logged.
  engine::LogCapture logs;
  EXPECT_FALSE(engine::LoadSoundRecipe("Sounds/NoSuchSound"));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Sounds/NoSuchSound"));
}

// Real mixer on SDL's dummy driver: opens, converts and plays without a card.
TEST(SdlAudioBackendTest, PlaysSynthesisedClipsOnTheDummyDriver) {
  // Has to be set before the backend opens, as SDL reads it when audio starts. The final 0 keeps a
  // driver already chosen in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::SdlAudioBackend backend;
  ASSERT_TRUE(backend.IsOpen());
  std::string error;
  auto clip = engine::SynthesizeSound(
      "tone", json::parse(R"({"layers": [{"wave": "sine", "length": 0.2, "freq": 440}]})"), error);
  ASSERT_TRUE(clip);
  // More overlapping copies than the starting channel count: the pool grows.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(backend.PlayOneShot(clip, 0.5f, 0)) << i;
  EXPECT_GT(backend.PlayingCount(), 0);
  EXPECT_FALSE(backend.PlayOneShot(nullptr, 1, 0));
  backend.StopAll();
}

// The music's loop: it goes on past the clip's end until stopped, and it also survives the
// sound card opening in the background after it was started.
TEST(SdlAudioBackendTest, LoopsPlayUntilStoppedAlsoFromBeforeTheDeviceOpened) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string error;
  auto clip = engine::SynthesizeSound(
      "loop", json::parse(R"({"layers": [{"wave": "sine", "length": 0.05, "freq": 440}]})"), error);
  ASSERT_TRUE(clip);
  {
    engine::SdlAudioBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    const int id = backend.PlayLoop(clip, 0.3f);
    ASSERT_GE(id, 0);
    // Three times the clip's 0.05 s, so a sound played only once would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(backend.PlayingCount(), 1) << "past the clip's length";
    // Pausing and resuming must keep the loop and its id, or the StopLoop below would not find it.
    backend.SetPaused(true);
    backend.SetPaused(false);
    backend.StopLoop(id);
    EXPECT_EQ(backend.PlayingCount(), 0);
  }
  // The first backend was destroyed at the end of the block above, so the two do not hold the
  // audio device together.
  auto device = engine::AudioService::CreateDeviceBackend();
  const int id = device->PlayLoop(clip, 0.3f);
  ASSERT_GE(id, 0);
  // The dummy device opened above, so this one opens too, however long a busy machine takes
  // to get to it (the suite's own timeout is the bound).
  while (std::string_view(device->Name()) != "sdl_mixer") {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    device->SetPaused(false);  // any call lets it take the device over
  }
  ASSERT_STREQ(device->Name(), "sdl_mixer");
  EXPECT_EQ(device->PlayingCount(), 1);
  // The id was handed out before the device was taken over and must still stop the same loop
  // afterwards.
  device->StopLoop(id);
  EXPECT_EQ(device->PlayingCount(), 0);
}

TEST_F(AudioSourceTest, NothingIsHeardWithSoundOffOrWhilePaused) {
  auto clip = Clip("blip", 0.1f);
  service->SetMuted(true);
  source->PlayOneShot(clip);
  service->SetMuted(false);
  service->SetPaused(true);
  source->PlayOneShot(clip);
  engine::AudioSource::PlayClipAtPoint(world, clip, {0, 0, 0});
  EXPECT_TRUE(null->Paused());
  EXPECT_TRUE(null->PlayedSounds().empty());
  service->SetPaused(false);
  source->PlayOneShot(clip);
  // Only the last play counts: requests made while muted or paused are dropped, not kept for
  // later.
  EXPECT_EQ(null->PlayedSounds().size(), 1u);
}

}  // namespace

namespace {
// A headless soak plays hundreds of thousands of sounds; the record must stay bounded.
TEST(NullAudioBackendTest, KeepsOnlyTheLatestPlaysButCountsThemAll) {
  engine::NullAudioBackend backend;
  auto clip = Clip("blip", 0.01f);
  // Well past the limit and not a multiple of it, so old entries must have been discarded at some
  // point.
  const int plays = static_cast<int>(engine::NullAudioBackend::kMaxRecorded) * 3 + 7;
  // The volume carries the play's index, i / plays, which lets the last check prove that the
  // newest entry was the one kept.
  for (int i = 0; i < plays; ++i) backend.PlayOneShot(clip, i / float(plays), 0);
  EXPECT_EQ(backend.TotalPlayed(), plays);
  EXPECT_LE(backend.PlayedSounds().size(), engine::NullAudioBackend::kMaxRecorded);
  EXPECT_FLOAT_EQ(backend.PlayedSounds().back().volume, (plays - 1) / float(plays));
}
}  // namespace
