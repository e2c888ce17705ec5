/*
 * Reads the switches from a small JSON file on Awake and passes sound and vibration on to the
 * audio service and the vibrator. A setter changes its member, applies it where another system
 * must be told, then rewrites the whole file. Reading is all or nothing: a single fault resets
 * every switch to its default.
 */
#include "feedback/PlayerSettings.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "feedback/Vibrator.h"
#include "settings/JsonReader.h"

std::string PlayerSettings::SettingsPath() {
  return engine::Paths::PersistentDataPath() + "/playersettings.json";
}

void PlayerSettings::Awake() {
  SingletonComponent<PlayerSettings>::Awake();
  Load();
}

PlayerSettings::Switches PlayerSettings::Parse(std::string_view text, engine::JsonFaults& faults) {
  Switches read;
  if (auto json = settings::ParseJson(text, faults)) {
    const settings::JsonReader root(*json, faults);
    if (root.ExpectObject()) {
      root.Read("sound", read.sound);
      root.Read("vibration", read.vibration);
      root.Read("ghost", read.ghost);
    }
  }
  // A sound value already read is dropped too when a later key is faulty.
  return faults.Empty() ? read : Switches{};
}

void PlayerSettings::Load() {
  const std::string path = SettingsPath();
  const engine::TextFileResult file = engine::ReadTextFile(path, kMaxFileBytes);
  settings::JsonFaults faults;
  Switches read;
  // A missing file adds no fault, so a first launch gets the defaults without a warning.
  if (file.text) {
    read = Parse(*file.text, faults);
  } else if (!file.missing) {
    faults.Add("", file.error);
  }
  if (!faults.Empty())
    engine::log::Warning("Settings file {0} is broken ({1}); using the defaults", path,
                         faults.Summary());
  m_SoundOn = read.sound;
  m_VibrationOn = read.vibration;
  m_GhostOn = read.ghost;
  Apply();
}

bool PlayerSettings::Save() const {
  const std::string path = SettingsPath();
  nlohmann::ordered_json json;
  json["sound"] = m_SoundOn;
  json["vibration"] = m_VibrationOn;
  json["ghost"] = m_GhostOn;
  std::error_code ec;
  // Failure lands in ec instead of being thrown; the write below decides the result.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (const std::string reason = engine::WriteTextFileSafely(path, json.dump()); !reason.empty()) {
    engine::log::Error("Settings file {0} could not be written: {1}", path, reason);
    return false;
  }
  engine::Paths::Written();
  return true;
}

void PlayerSettings::Apply() {
  Vibrator::SetEnabled(m_VibrationOn);
  if (auto* audio = GetWorld().GetService<engine::AudioService>()) audio->SetMuted(!m_SoundOn);
}

void PlayerSettings::SetSoundOn(bool on) {
  m_SoundOn = on;
  Apply();
  // A failed write is only logged; the new value still holds in memory.
  Save();
}

void PlayerSettings::SetVibrationOn(bool on) {
  m_VibrationOn = on;
  Apply();
  Save();
}

// No Apply here: it hands out only sound and vibration.
void PlayerSettings::SetGhostOn(bool on) {
  m_GhostOn = on;
  Save();
}
