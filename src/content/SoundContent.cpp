/*
 * Equips an object with an audio source and a sound effect manager wired to it.
 */
#include "content/SoundContent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "feedback/AudioManagment/AudioManager.h"

namespace content {

Common::AudioManagment::AudioManager* AddAudioManager(engine::SceneObject& object) {
  // A function-local static is initialised once, even with concurrent callers, so all managers
  // share one table.
  static std::shared_ptr<const Common::AudioManagment::SEParam> table =
      Common::AudioManagment::SEParam::Load(kSEParamAsset);
  auto* source = object.AddComponent<engine::AudioSource>();
  source->SetOutputGroup("SE");
  auto* manager = object.AddComponent<Common::AudioManagment::AudioManager>();
  manager->m_SEParam = table;
  manager->m_AudioSource.Reset(source);
  return manager;
}

}  // namespace content
