/*
 * Passes buzz requests to the engine's vibrator service unless the player's switch is off; the
 * switch and the service pointer are static, so all callers share them.
 */
#include "feedback/Vibrator.h"

#include "engine/sdk/VibratorService.h"

engine::VibratorService* Vibrator::m_Vibrator = nullptr;
bool Vibrator::s_Enabled = true;

int64_t Vibrator::Milliseconds(VibrateType type) {
  switch (type) {
    case VibrateType::Short:
      return 2;
    case VibrateType::Medium:
      return 4;
    case VibrateType::Long:
      return 10;
  }
  return 0;
}

void Vibrator::SetEnabled(bool enabled) {
  s_Enabled = enabled;
  if (!m_Vibrator) m_Vibrator = &engine::VibratorService::Get();
}

void Vibrator::Vibrate(int64_t milliseconds) {
  // Checked first, so a dropped request does not even look the service up.
  if (!s_Enabled) return;
  if (!m_Vibrator) m_Vibrator = &engine::VibratorService::Get();
  m_Vibrator->Vibrate(milliseconds);
}
