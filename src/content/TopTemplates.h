#pragma once
// The two racers' templates: body and ground collider on the root, the level-scaled model with
// its lean and spin, the fight area, the label point and the effect anchors. Sizes come from
// assets/Tops/SpinningTop.json, the racers' parameters from assets/Tops/PlayerParam.json and
// ComParam.json, read when the templates are registered.
#include <string_view>

namespace content {

inline constexpr std::string_view kTopTemplateTuning = "Tops/SpinningTop";
inline constexpr std::string_view kPlayerParamAsset = "Tops/PlayerParam";
inline constexpr std::string_view kComParamAsset = "Tops/ComParam";
// The see-through copy of the player's top that replays a stage's best run.
inline constexpr std::string_view kGhostTopTemplate = "Prefabs/GhostTop";

void RegisterTopTemplates();

}  // namespace content
