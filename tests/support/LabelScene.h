#pragma once
// The scene both label fixtures stand in: a camera 10 units behind the origin looking along +z,
// a screen canvas with a stretched label layer, a label manager on `labelTemplate`, and an anchor.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIFollowUpLabelManager.h"

namespace testsupport {

struct LabelScene {
  engine::Camera* camera = nullptr;
  engine::RectTransform* layer = nullptr;
  UIFollowUpLabelManager* manager = nullptr;
  engine::Transform* anchor = nullptr;

  static LabelScene Build(engine::World& world, const char* labelTemplate) {
    LabelScene s;
    engine::BuildScope scope(world);
    s.camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    s.camera->GetTransform().SetPosition({0, 0, -10});
    engine::SceneObject* canvasObj = world.CreateObject("Canvas");
    canvasObj->AddComponent<engine::Canvas>();
    s.layer = engine::RectTransform::Create(world, "Labels",
                                            canvasObj->GetComponent<engine::RectTransform>());
    s.layer->StretchToParent();
    s.manager = world.CreateObject("LabelManager")->AddComponent<UIFollowUpLabelManager>();
    s.manager->m_UiFollowUpLabelTemplate = labelTemplate;
    s.manager->m_target = s.layer;
    s.manager->m_Camera = s.camera;
    s.anchor = &world.CreateObject("Anchor")->GetTransform();
    return s;
  }
};

}  // namespace testsupport
