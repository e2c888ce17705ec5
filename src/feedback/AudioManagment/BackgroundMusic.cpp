/*
 * Update starts a single loop and keeps its id, which is negative while nothing plays; muting and
 * disabling both end it through Stop.
 */
#include "feedback/AudioManagment/BackgroundMusic.h"

#include "engine/audio/AudioService.h"
#include "engine/core/World.h"

namespace Common::AudioManagment {

void BackgroundMusic::Update() {
  auto* audio = GetWorld().GetService<engine::AudioService>();
  if (!audio || !m_Clip) return;
  if (audio->Muted()) {
    Stop();
    return;
  }
  if (m_LoopId >= 0) return;
  // Worked out only when a loop starts, so changing m_Volume does not alter one already running.
  const float gain = m_Volume * audio->Mixer()->GroupGain(m_OutputGroup);
  m_LoopId = audio->Backend().PlayLoop(m_Clip, gain);
}

void BackgroundMusic::OnDisable() {
  Stop();
}

void BackgroundMusic::Stop() {
  if (m_LoopId < 0) return;
  if (auto* audio = GetWorld().GetService<engine::AudioService>())
    audio->Backend().StopLoop(m_LoopId);
  m_LoopId = -1;
}

}  // namespace Common::AudioManagment
