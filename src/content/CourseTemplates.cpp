#include "content/CourseTemplates.h"

#include "content/CourseTemplateParts.h"
#include "content/TemplateNames.h"
#include "course/Stage.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace content {

void RegisterCourseTemplates() {
  RegisterSectionTemplates();
  RegisterBridgeTemplates();
  RegisterMaterialTemplates();
}

// Waits with its set-up until the template names are filled in.
Stage* AddStage(engine::SceneObject& object) {
  engine::BuildScope scope(object.GetWorld());
  auto* stage = object.AddComponent<Stage>();
  stage->m_StageSectionTemplate = std::string(kSectionTemplate);
  stage->m_StageSectionGoalTemplate = std::string(kGoalTemplate);
  return stage;
}

}  // namespace content
