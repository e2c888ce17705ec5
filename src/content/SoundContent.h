#pragma once
// The sound effect manager with its authored table (assets/Sounds/SEParam.json) and its own
// audio source on the "SE" mixer group.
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

// The sounds are synthesised once per run, on the first call.
Common::AudioManagment::AudioManager* AddAudioManager(engine::SceneObject& object);

}  // namespace content
