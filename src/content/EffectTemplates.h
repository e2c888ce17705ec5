#pragma once
// The effect templates (pick-up sparkle, break debris, collision sparks, the two level-up rings,
// the wall shatter) and the two effect managers wired to them. Looks and timings come from
// assets/Effects/*.json, read when the templates are registered.
#include <string_view>

namespace engine {
class SceneObject;
}
namespace Common::EffectManagment {
class EffectManager;
}
namespace Effect {
class EffectManager;
}
class ParticlePlayer;

namespace content {

inline constexpr std::string_view kMaterialGettingEffect = "Prefabs/Effects/MaterialGetting";
inline constexpr std::string_view kBridgeObjectBreakEffect = "Prefabs/Effects/BridgeObjectBreak";
inline constexpr std::string_view kSpinningTopCollideEffect = "Prefabs/Effects/SpinningTopCollide";
inline constexpr std::string_view kPlayerLevelUpEffect = "Prefabs/Effects/SpinningTopPlayerLevelUp";
inline constexpr std::string_view kComLevelUpEffect = "Prefabs/Effects/SpinningTopComLevelUp";
inline constexpr std::string_view kWallBreakEffect = "Prefabs/Effects/WallBreak";
// The win screen's celebration: emitters under a ParticlePlayer, silent until played.
inline constexpr std::string_view kCelebrationEffect = "Prefabs/Effects/Celebration";

void RegisterEffectTemplates();

// Scene helpers: the managers with their authored tables.
Common::EffectManagment::EffectManager* AddEffectManager(engine::SceneObject& object);
Effect::EffectManager* AddEffectPlayerManager(engine::SceneObject& object);

}  // namespace content
