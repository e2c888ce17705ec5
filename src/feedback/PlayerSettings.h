#pragma once
// The player's own switches (sound, vibration, the best run's ghost), kept across launches in a
// file of their own in the data folder: the save file's format is fixed and holds progress only.
//
// "playersettings.json": {"sound": true, "vibration": true, "ghost": true}
#include <string>

#include "framework/SingletonComponent.h"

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

 protected:
  void Awake() override;

 private:
  bool m_SoundOn = true;
  bool m_VibrationOn = true;
  bool m_GhostOn = true;
};
