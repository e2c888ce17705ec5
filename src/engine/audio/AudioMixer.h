#pragma once
// Named volume parameters in decibels, and groups that a source sends its sound through. A
// group's gain is its own parameter times its parent's (every group but the root has one).
#include <map>
#include <memory>
#include <string>

namespace engine {

class AudioMixer {
 public:
  static constexpr float kSilentDb = -80.0f;

  // The standard layout: "Master" with "SE" and "BGM" under it, volumes exposed as
  // "MasterVolume", "SEVolume" and "BGMVolume" at 0 dB.
  static std::shared_ptr<AudioMixer> CreateDefault();

  // Declares a group whose volume is the exposed parameter `volumeParameter`.
  void AddGroup(std::string name, std::string volumeParameter, std::string parent = {});
  void ExposeParameter(std::string name, float db) { params_[std::move(name)] = db; }

  // False (and nothing changes) when no such parameter is exposed.
  bool SetFloat(const std::string& name, float db);
  // False when no such parameter is exposed; `out` is untouched then.
  bool GetFloat(const std::string& name, float& out) const;
  bool HasGroup(const std::string& name) const { return groups_.contains(name); }
  // Linear gain of a group through its parents; 1 for an unknown group.
  float GroupGain(const std::string& group) const;

 private:
  struct Group {
    std::string volumeParameter;
    std::string parent;
  };
  std::map<std::string, float, std::less<>> params_;
  std::map<std::string, Group, std::less<>> groups_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace engine
