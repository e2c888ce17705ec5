#pragma once
// A crowd of level labels over the course: each follows an anchor that weaves every frame, with
// the label manager, a camera and a canvas under the UI event system in the loop.
#include <cmath>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelManager.h"

namespace bench {

// Swings its anchor around a circle, like a top weaving down the course.
struct Weaver : engine::Behaviour {
  float phase = 0;
  engine::Vec3 centre{0};
  void Update() override {
    phase += 3.0f * GetWorld().GetTime().DeltaTime();
    GetTransform().SetPosition(centre + engine::Vec3(std::cos(phase), 0.5f * std::sin(phase), 0));
  }
};

// Adds `count` following labels to `world`; false when the manager hands out fewer.
inline bool AddLabelCrowd(engine::World& world, int count) {
  world.AddService<engine::UiEventSystem>(world);
  engine::Templates::Register("Bench/Label", [](engine::World& w) {
    engine::BuildScope scope(w);
    auto* rect = engine::RectTransform::Create(w, "Label");
    auto* label = rect->Owner().AddComponent<UIFollowUpLabel>();
    for (int i = 0; i < 2; ++i) {
      auto* text = engine::RectTransform::Create(w, "Text", rect);
      label->m_TextList.emplace_back(text->Owner().AddComponent<engine::RichTextLabel>());
    }
    return &rect->Owner();
  });

  UIFollowUpLabelManager* manager;
  engine::Camera* camera;
  {
    engine::BuildScope scope(world);
    camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0, 8, -12});
    camera->GetTransform().LookAt({0, 0, 20});
    engine::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* layer = engine::RectTransform::Create(world, "Labels",
                                                canvas->GetComponent<engine::RectTransform>());
    layer->StretchToParent();
    manager = world.CreateObject("LabelManager")->AddComponent<UIFollowUpLabelManager>();
    manager->m_UiFollowUpLabelTemplate = "Bench/Label";
    manager->m_target = layer;
    manager->m_Camera = camera;
  }
  for (int i = 0; i < count; ++i) {
    auto* anchor = world.CreateObject("Anchor")->AddComponent<Weaver>();
    anchor->centre = {static_cast<float>(i % 5) * 2.0f - 4.0f, 1.0f, static_cast<float>(i) * 0.5f};
    anchor->phase = static_cast<float>(i);
    UIFollowUpLabel* label = nullptr;
    if (!manager->TryGetLabel(label)) return false;
    const int level = i % 30 + 1;
    using Settings = UIFollowUpLabel::TextSettingsData;
    label->Init(camera, &anchor->GetTransform(),
                {Settings(36, {255, 255, 255, 255}, 0.3f, {0, 0, 0, 255},
                          [level] { return "Lv." + std::to_string(level); }),
                 Settings(36, {255, 255, 255, 255}, 0.3f, {0, 0, 0, 255},
                          [] { return std::string("Lv."); })},
                i % 2 ? 0.1f : 0.0f);
    label->SetIsFollowUpActive(true);
  }
  manager->ActiveLabelsSort();
  manager->ActiveLabelsForceFollowUp();
  return true;
}

}  // namespace bench
