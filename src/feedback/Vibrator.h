#pragma once
// One short buzz of the phone's motor. Without a motor (desktop, tests) nothing happens.
#include <cstdint>

namespace engine {
class VibratorService;
}

class Vibrator {
 public:
  enum class VibrateType { Short = 0, Medium = 1, Long = 2 };

  // 2, 4 and 10 ms; 0 for any other value.
  static int64_t Milliseconds(VibrateType type);
  static void PlayVibrate(VibrateType type) { Vibrate(Milliseconds(type)); }
  static void Vibrate(int64_t milliseconds);

  // The player's vibration switch; off, every request is dropped.
  static bool IsEnabled() { return s_Enabled; }
  // Also looks the vibrator up, so that happens at start-up and not at the first buzz.
  static void SetEnabled(bool enabled);

  // Obtained once, on first use.
  static engine::VibratorService* m_Vibrator;

 private:
  static bool s_Enabled;
};
