// The music loop follows the player's sound switch and the pause, and the shipped loop is a
// short quiet one.
#include <gtest/gtest.h>

#include <memory>

#include "content/SoundContent.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "feedback/AudioManagment/BackgroundMusic.h"

namespace {
using Common::AudioManagment::BackgroundMusic;

// Mute, pause and deactivation are driven in turn through one component, and each stage starts
// from the state the previous one left, so the order of the blocks matters.
TEST(BackgroundMusicTest, LoopsUnlessSoundIsOffAndHoldsWhilePaused) {
  engine::log::SetConsoleEnabled(false);
  engine::World world;
  auto* audio =
      world.AddService<engine::AudioService>(std::make_unique<engine::NullAudioBackend>());
  // The downcast holds because the service was built with a NullAudioBackend just above.
  auto& backend = static_cast<engine::NullAudioBackend&>(audio->Backend());
  auto* music = world.CreateObject("Music")->AddComponent<BackgroundMusic>();
  music->m_Clip = engine::LoadSoundRecipe(content::kMusicAsset);
  ASSERT_TRUE(music->m_Clip);
  // A loop of a few bars, not a whole track.
  EXPECT_GE(music->m_Clip->Length(), 4.0f);
  EXPECT_LE(music->m_Clip->Length(), 16.0f);

  world.RunFrames(3, 1.0f / 60);
  ASSERT_EQ(backend.PlayingLoopCount(), 1);
  EXPECT_LT(backend.Loops().front().volume, 0.5f) << "quiet under the effects";

  // Muting takes the playing count to 0 within one frame, and unmuting starts a fresh loop instead
  // of resuming the old one.
  audio->SetMuted(true);
  world.RunFrames(1, 1.0f / 60);
  EXPECT_EQ(backend.PlayingLoopCount(), 0);
  audio->SetMuted(false);
  world.RunFrames(1, 1.0f / 60);
  EXPECT_EQ(backend.PlayingLoopCount(), 1);

  audio->SetPaused(true);
  world.RunFrames(1, 1.0f / 60);
  EXPECT_TRUE(backend.Paused());
  EXPECT_EQ(backend.PlayingLoopCount(), 1) << "held, not restarted";
  audio->SetPaused(false);
  EXPECT_FALSE(backend.Paused());

  // Switching the owner off stops the loop at once, with no frame run in between.
  music->Owner().SetActive(false);
  EXPECT_EQ(backend.PlayingLoopCount(), 0);
  // Stopped loops stay in the list: one from the first start and one from the unmute. The pause
  // added none, which shows that it held the loop.
  EXPECT_EQ(backend.Loops().size(), 2u);
}

}  // namespace
