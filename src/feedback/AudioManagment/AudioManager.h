#pragma once
// Plays sound effects by type and keeps each type under its overlap limit. Playing time is
// counted in unscaled real time, so a paused game does not hold sounds "playing" forever.
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "feedback/AudioManagment/SEParam.h"
#include "framework/SingletonComponent.h"

namespace Common::AudioManagment {

class AudioManager : public SingletonComponent<AudioManager> {
 public:
  struct PlayData {
    bool IsPlaying = false;
    SEParam::SEType SEType = SEParam::SEType::None;
    // Real seconds since start at which the sound ends.
    float EndTime = 0;
  };

  // Authored.
  std::shared_ptr<const SEParam> m_SEParam;
  engine::Ref<engine::AudioSource> m_AudioSource;
  // One record per sound started, reused when free.
  std::vector<PlayData> m_PlayDataList;

  // At `position` in the world if given, else through the manager's own source.
  void PlaySE(SEParam::SEType seType, std::optional<engine::Vec3> position = std::nullopt);
  // Sounds of the type still playing now.
  int PlayingCount(SEParam::SEType seType) const;

  void Start() override;
  void Update() override;

 private:
  float Now() const;
};

}  // namespace Common::AudioManagment
