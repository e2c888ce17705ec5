#pragma once
// The music under the race: one short synthesised loop, quiet under the effects, played through
// the "BGM" mixer group. It follows the sound output: silent while sound is switched off, held
// while the game is paused.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Common::AudioManagment {

class BackgroundMusic : public engine::Behaviour {
 public:
  // Authored.
  engine::AudioClipPtr m_Clip;
  float m_Volume = 0.25f;
  std::string m_OutputGroup = "BGM";

  bool IsPlaying() const { return m_LoopId >= 0; }

  void Update() override;
  void OnDisable() override;

 private:
  void Stop();

  int m_LoopId = -1;
};

}  // namespace Common::AudioManagment
