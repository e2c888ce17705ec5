/*
 * Makes the music clip and the sound effect table together in one synthesis and hands them out,
 * either from a thread started early or, failing that, on the spot at the first request.
 */
#include "content/SoundContent.h"

#include <future>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/SceneObject.h"
#include "feedback/AudioManagment/AudioManager.h"
#include "feedback/AudioManagment/SEParam.h"

namespace content {

namespace {
struct Sounds {
  engine::AudioClipPtr music;
  std::shared_ptr<const Common::AudioManagment::SEParam> effects;
};
Sounds Synthesize() {
  return {engine::LoadSoundRecipe(kMusicAsset),
          Common::AudioManagment::SEParam::Load(kSEParamAsset)};
}
std::future<Sounds>& Pending() {
  static std::future<Sounds> pending;
  return pending;
}
// The static's initialiser runs once, which matters because a future gives up its result only
// once. With work pending the first caller waits for that thread; otherwise it synthesises on its
// own thread.
const Sounds& Made() {
  static const Sounds sounds = Pending().valid() ? Pending().get() : Synthesize();
  return sounds;
}
}  // namespace

void PrepareSounds() {
  if (!Pending().valid()) Pending() = std::async(std::launch::async, Synthesize);
}

engine::AudioClipPtr MusicClip() {
  return Made().music;
}

Common::AudioManagment::AudioManager* AddAudioManager(engine::SceneObject& object) {
  const std::shared_ptr<const Common::AudioManagment::SEParam>& table = Made().effects;
  auto* source = object.AddComponent<engine::AudioSource>();
  source->SetOutputGroup("SE");
  auto* manager = object.AddComponent<Common::AudioManagment::AudioManager>();
  manager->m_SEParam = table;
  manager->m_AudioSource.Reset(source);
  return manager;
}

}  // namespace content
