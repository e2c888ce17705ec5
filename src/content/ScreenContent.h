#pragma once
// The title, in-race, win and lose screens of the main scene, and the level-label template.
namespace engine {
class Camera;
class SceneObject;
class Transform;
class World;
}  // namespace engine
class UITitle;
class UIGame;
class UIResult;
class UIRaceHud;

namespace content {

struct Screens {
  UITitle* title = nullptr;
  UIGame* game = nullptr;
  UIResult* result = nullptr;
  UIRaceHud* hud = nullptr;
};

// `camera` carries the win screen's celebration emitters, in front of the lens.
Screens BuildScreens(engine::World& world, engine::Transform& camera);

// The "+N" pops of the player's pickups (UIGainPopups on `managers`), on a canvas of their own
// over the level labels.
void BuildGainPopups(engine::World& world, engine::SceneObject& managers, engine::Camera& camera);

inline constexpr const char* kLevelLabelTemplate = "Prefabs/UI/LevelLabel";
void RegisterUiTemplates();

}  // namespace content
