#include "feedback/PlayerSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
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

void PlayerSettings::Load() {
  m_SoundOn = true;
  m_VibrationOn = true;
  m_GhostOn = true;
  const std::string path = SettingsPath();
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    settings::JsonFaults faults;
    if (!in || in.bad()) {
      faults.Add("", std::strerror(errno));
    } else if (auto json = settings::ParseJson(text.str(), faults)) {
      const settings::JsonReader root(*json, faults);
      bool sound = true, vibration = true, ghost = true;
      if (root.ExpectObject()) {
        root.Read("sound", sound);
        root.Read("vibration", vibration);
        root.Read("ghost", ghost);
      }
      if (faults.Empty()) {
        m_SoundOn = sound;
        m_VibrationOn = vibration;
        m_GhostOn = ghost;
      }
    }
    if (!faults.Empty())
      engine::log::Warning("Settings file {0} is broken ({1}); using the defaults", path,
                           faults.Summary());
  }
  Apply();
}

bool PlayerSettings::Save() const {
  const std::string path = SettingsPath();
  nlohmann::ordered_json json;
  json["sound"] = m_SoundOn;
  json["vibration"] = m_VibrationOn;
  json["ghost"] = m_GhostOn;
  // Written beside and renamed over, so a crash mid-write never leaves half a file.
  const std::string temp = path + ".tmp";
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << json.dump();
    out.flush();
    if (!out) {
      engine::log::Error("Settings file {0} could not be written: {1}", path, std::strerror(errno));
      std::remove(temp.c_str());
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    engine::log::Error("Settings file {0} could not be written: {1}", path, ec.message());
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

void PlayerSettings::Apply() {
  Vibrator::SetEnabled(m_VibrationOn);
  if (auto* audio = GetWorld().GetService<engine::AudioService>()) audio->SetMuted(!m_SoundOn);
}

void PlayerSettings::SetSoundOn(bool on) {
  m_SoundOn = on;
  Apply();
  Save();
}

void PlayerSettings::SetVibrationOn(bool on) {
  m_VibrationOn = on;
  Apply();
  Save();
}

void PlayerSettings::SetGhostOn(bool on) {
  m_GhostOn = on;
  Save();
}
