#pragma once
// The player's own switches (sound, vibration, the best run's ghost), kept across launches in a
// file of their own in the data folder: the save file's format is fixed and holds progress only.
//
// "playersettings.json": {"sound": true, "vibration": true, "ghost": true}
#include <cstddef>
#include <string>
#include <string_view>

#include "framework/SingletonComponent.h"

namespace engine {
class JsonFaults;
}

class PlayerSettings : public SingletonComponent<PlayerSettings> {
 public:
  bool SoundOn() const { return m_SoundOn; }
  bool VibrationOn() const { return m_VibrationOn; }
  bool GhostOn() const { return m_GhostOn; }
  // Each switch takes effect at once and is written to the file.
  void SetSoundOn(bool on);
  void SetVibrationOn(bool on);
  void SetGhostOn(bool on);

  // Reads the file; a missing one gives the defaults, a broken one the defaults and a warning
  // that names the file. The switches are applied either way.
  void Load();
  // False (with the reason logged) when the file could not be written.
  bool Save() const;
  // Hands the switches to the sound output and the vibrator.
  void Apply();

  static std::string SettingsPath();
  // Two switches take a few dozen bytes; anything near this is not the game's file.
  static constexpr size_t kMaxFileBytes = size_t{64} << 10;

  struct Switches {
    bool sound = true;
    bool vibration = true;
    bool ghost = true;
  };
  // The file's text as switches: the defaults, with `faults` filled, when it is not a settings
  // record.
  static Switches Parse(std::string_view text, engine::JsonFaults& faults);

 protected:
  void Awake() override;

 private:
  bool m_SoundOn = true;
  bool m_VibrationOn = true;
  bool m_GhostOn = true;
};
