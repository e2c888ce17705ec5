#pragma once
// Which template each common effect is made from. Looked up by linear search; the first entry
// with the type wins.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class EffectParam {
 public:
  enum class EffectType {
    None = 0,
    MaterialGetting = 1,
    BridgeObjectBreak = 2,
    SpinningTopCollide = 3,
    SpinningTopPlayerLevelUp = 4,
    SpinningTopComLevelUp = 5,
    WallBreak = 6,
  };

  struct EffectData {
    EffectParam::EffectType m_EffectType = EffectParam::EffectType::None;
    // Resource path of the template (an object template registered under that path).
    std::string m_Template;
    // Effects made before the race, so that the ones playing at once come from the pool instead
    // of being built mid-race.
    int m_PoolSize = 0;
    EffectParam::EffectType EffectType() const { return m_EffectType; }
    const std::string& Template() const { return m_Template; }
    int PoolSize() const { return m_PoolSize; }
  };

  // Upper bound for an authored pool size: a bad file must not cost much memory or start-up time.
  static constexpr int kMaxPoolSize = 64;

  std::vector<EffectData> m_Effects;
  const std::vector<EffectData>& Effects() const { return m_Effects; }

  // Null when no entry has the type.
  const EffectData* Find(EffectType type) const;

  // {"m_Effects": [{"m_EffectType": "MaterialGetting", "m_Template": "...", "m_PoolSize": 4},
  // ...]}; the type as its name or number, the pool size optional (0 to kMaxPoolSize). Faults are
  // logged naming the resource; a missing file gives null.
  static std::shared_ptr<EffectParam> Load(std::string_view resourcePath);
};

// The enumerator's name ("WallBreak"), or its number for a value outside the enumeration.
std::string EffectTypeName(EffectParam::EffectType type);
