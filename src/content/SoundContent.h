#pragma once
// The sound effect manager with its authored table (assets/Sounds/SEParam.json) and its own
// audio source on the "SE" mixer group.
#include "engine/audio/AudioClip.h"

namespace engine {
class SceneObject;
}
namespace Common::AudioManagment {
class AudioManager;
}

namespace content {

inline constexpr const char* kSEParamAsset = "Sounds/SEParam";
// The background music loop's recipe.
inline constexpr const char* kMusicAsset = "Sounds/Music";

// The sounds are synthesised once per run, on the first call (or by PrepareSounds).
Common::AudioManagment::AudioManager* AddAudioManager(engine::SceneObject& object);
// The background music loop, synthesised once per run.
engine::AudioClipPtr MusicClip();
// Synthesises the music and the sound effects on a thread of their own, so that the first
// frame does not wait for them; the first calls above take them from there.
void PrepareSounds();

}  // namespace content
