#pragma once
// A whole race scene without the game flow: the engine services, the managers the racers and
// the course reach (materials, effects, sounds, touch, level labels, level tables), a camera and
// a stage built from stage data. Header-only so that the benchmarks can build the same scene.
#include <memory>
#include <string>

#include "content/CourseTemplates.h"
#include "content/EffectTemplates.h"
#include "content/Runtime.h"
#include "content/ScreenContent.h"
#include "content/SoundContent.h"
#include "content/TopTemplates.h"
#include "content/UiBuilder.h"
#include "course/Stage.h"
#include "course/StageMaterialManager.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "input/TouchController.h"
#include "input/TouchParam.h"
#include "settings/PowerDataTable.h"
#include "settings/StageSettingsDataList.h"
#include "settings/StepDataTable.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopPlayer.h"
#include "ui/UIFollowUpLabelManager.h"

namespace race_test {

// Loads a level table's shipped rows at once, so the racers can grow from their first frame.
template <typename Table>
Table* AddLevelTable(engine::SceneObject& object, const char* resource) {
  Table* table = object.AddComponent<Table>();
  if (auto text = engine::Resources::LoadText(resource)) {
    settings::JsonFaults faults;
    if (auto rows = Table::ParseTable(*text, faults)) table->SetTable(std::move(*rows));
  }
  return table;
}

class RaceScene {
 public:
  // Frames of exactly one physics step each, so a step count is a frame count.
  static constexpr float kFrame = 0.02f;

  explicit RaceScene(uint64_t seed = 1) {
    engine::Random::Seed(seed);
    content::InstallServices(world);
    physics = world.GetService<engine::PhysicsWorld>();
    input = world.GetService<engine::InputService>();
    finger = input ? input->Scripted() : nullptr;

    content::RegisterEffectTemplates();
    content::RegisterCourseTemplates();
    content::RegisterTopTemplates();
    content::RegisterUiTemplates();

    engine::SceneObject* tables = world.CreateObject("Tables");
    steps = AddLevelTable<StepDataTable>(*tables, "DataTable/StepDataTable");
    powers = AddLevelTable<PowerDataTable>(*tables, "DataTable/PowerDataTable");

    engine::SceneObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 11, -12});
    camera = cameraObject->AddComponent<engine::Camera>();

    engine::SceneObject* managers = world.CreateObject("Managers");
    // Authored fields first, then the managers wake up.
    engine::BuildScope scope(world);
    materials = content::AddStageMaterialManager(*managers);
    materials->UsagePermission = true;
    content::AddEffectManager(*managers);
    content::AddEffectPlayerManager(*managers);
    content::AddAudioManager(*managers);
    touch = managers->AddComponent<Common::TouchManagment::TouchController>();
    touch->SetTouchParam(Common::TouchManagment::TouchParam::Load("Input/TouchParam"));
    engine::Canvas* labelCanvas = content::widgets::MakeCanvas(world, "LabelCanvas", 5);
    labels = managers->AddComponent<UIFollowUpLabelManager>();
    labels->m_UiFollowUpLabelTemplate = content::kLevelLabelTemplate;
    labels->m_target = labelCanvas->Rect();
    labels->m_Camera = camera;

    stage = content::AddStage(*world.CreateObject("Stage"));
  }

  // Builds the course and both racers of a shipped stage (numbered from 1); false when there is
  // no such stage.
  bool CreateStage(int stageNumber) {
    auto list = StageSettings::StageSettingsDataList::Shipped();
    const StageSettings::StageSettingsData* data = nullptr;
    if (!list || !list->TryGetStageSettingsData(stageNumber, data)) return false;
    CreateStage(*data);
    return true;
  }
  void CreateStage(const StageSettings::StageSettingsData& data) {
    stage->Create(data);
    player = stage->Player();
    com = stage->Com1();
  }
  static int ShippedStageCount() {
    auto list = StageSettings::StageSettingsDataList::Shipped();
    return list ? list->StageMax() : 0;
  }

  void Frames(int n = 1) { world.RunFrames(n, kFrame); }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  engine::World world;
  engine::PhysicsWorld* physics = nullptr;
  engine::InputService* input = nullptr;
  engine::ScriptedInputSource* finger = nullptr;
  StepDataTable* steps = nullptr;
  PowerDataTable* powers = nullptr;
  engine::Camera* camera = nullptr;
  StageMaterialManager* materials = nullptr;
  Common::TouchManagment::TouchController* touch = nullptr;
  UIFollowUpLabelManager* labels = nullptr;
  Stage* stage = nullptr;
  SpinningTop::SpinningTopPlayer* player = nullptr;
  SpinningTop::SpinningTopCom* com = nullptr;
};

}  // namespace race_test
