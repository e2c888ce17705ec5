#pragma once
// The course's templates: section, goal, bridge, wall, enemy, materials and the collider piece
// of the section strips. Their sizes and poses are read from assets/Templates/*.json when they
// are registered.
#include <string_view>

namespace engine {
class SceneObject;
}
class Stage;
class StageMaterialManager;

namespace content {

inline constexpr std::string_view kColliderPieceTemplate = "Prefabs/Stage/ColliderPiece";
inline constexpr std::string_view kMaterialTemplate = "Prefabs/Stage/Material";
inline constexpr std::string_view kCommonMaterialTemplate = "Prefabs/Stage/CommonMaterial";

void RegisterCourseTemplates();

// Scene helpers: the stage and the material manager wired to the course templates.
Stage* AddStage(engine::SceneObject& object);
StageMaterialManager* AddStageMaterialManager(engine::SceneObject& object);

}  // namespace content
