#pragma once
// The table of sound effects, indexed by SEType (element 0 belongs to None).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Common::AudioManagment {

class SEParam {
 public:
  enum class SEType {
    None = 0,
    Win = 1,
    Lose = 2,
    WallBreak = 3,
    MaterialGetting = 4,
    SpinningTopCollide = 5,
    LevelUp = 6,
    Button = 7,
    // The rival's pick-ups, quieter than the player's so the player hears its own.
    ComMaterialGetting = 8,
  };

  struct SEData {
    engine::AudioClipPtr m_Clip;
    float m_Volume = 1.0f;
    int m_MaxPlayingCount = 1;

    const engine::AudioClipPtr& Clip() const { return m_Clip; }
    float Volume() const { return m_Volume; }
    int MaxPlayingCount() const { return m_MaxPlayingCount; }
  };

  std::vector<SEData> m_SoundEffects;
  const std::vector<SEData>& SoundEffects() const { return m_SoundEffects; }

  // Null, with an error, for a type outside the table.
  const SEData* GetData(SEType seType) const;

  // {"m_SoundEffects": [{"m_Clip": "Sounds/Win", "m_Volume": 1, "m_MaxPlayingCount": 1}, ...]}
  // with each clip a sound recipe path ("" for none). Faults are logged naming the resource;
  // a clip whose recipe is missing or broken stays empty. A missing file gives null.
  static std::shared_ptr<SEParam> Load(std::string_view resourcePath);
};

// The enumerator's name ("Win"), or its number for a value outside the enumeration.
std::string SETypeName(SEParam::SEType type);

}  // namespace Common::AudioManagment
