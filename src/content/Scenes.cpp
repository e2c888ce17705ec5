#include "content/Scenes.h"

#include "analytics/AnalyticsSdkInitialize.h"
#include "analytics/SocialSdkInitialize.h"
#include "content/CourseTemplates.h"
#include "content/DataFaultScreen.h"
#include "content/DebugContent.h"
#include "content/EffectTemplates.h"
#include "content/PauseContent.h"
#include "content/RecordContent.h"
#include "content/Runtime.h"
#include "content/ScreenContent.h"
#include "content/SoundContent.h"
#include "content/UiBuilder.h"
#include "course/ObstacleLabelFocus.h"
#include "course/Stage.h"
#include "engine/audio/SoundSynth.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/sdk/AttributionSdkComponent.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "feedback/AudioManagment/BackgroundMusic.h"
#include "feedback/PlayerSettings.h"
#include "flow/CameraManager.h"
#include "flow/GameManager.h"
#include "flow/GameParam.h"
#include "flow/Initialize.h"
#include "flow/ResultStaging.h"
#include "flow/SaveDataManager.h"
#include "flow/Startup.h"
#include "input/TouchController.h"
#include "input/TouchParam.h"
#include "settings/PowerDataTable.h"
#include "settings/StageSettingsDataList.h"
#include "settings/StepDataTable.h"
#include "ui/FadeManager.h"
#include "ui/ScreenFadeUI.h"
#include "ui/UIButtonSound.h"
#include "ui/UIFollowUpLabelLayout.h"
#include "ui/UIFollowUpLabelManager.h"
#include "ui/UIGame.h"
#include "ui/UILose.h"
#include "ui/UIResult.h"
#include "ui/UITitle.h"
#include "ui/UIWin.h"

namespace content {
namespace {

template <typename T>
T* AddPersistent(engine::SceneObject& object) {
  T* c = object.AddComponent<T>();
  // The flag is set after AddComponent returns, so code that runs during the add cannot count on
  // it.
  c->m_IsDontDestory = true;
  return c;
}

// The managers that outlive every race: progress, tables, and the screen cover.
engine::SceneObject* BuildStartup(engine::World& world) {
  engine::SceneObject* root = world.CreateObject("Startup");
  AddPersistent<Common::RuntimeInitializeOnLoad::Startup>(*root);
  // Once every stage has been cleared the stages come in random order, as phone racers do.
  AddPersistent<GameParam>(*root)->m_stageAllClearStartStageRandom = true;
  AddPersistent<Common::SaveManagment::SaveDataManager>(*root);
  AddPersistent<PowerDataTable>(*root);
  AddPersistent<StepDataTable>(*root);
  AddPersistent<FadeManager>(*root);
  AddPersistent<PlayerSettings>(*root);
  // Kept across races, so the music runs on through the reloads.
  auto* music = root->AddComponent<Common::AudioManagment::BackgroundMusic>();
  music->m_Clip = MusicClip();

  engine::Canvas* cover = widgets::MakeCanvas(world, "FadeCanvas", 100);
  cover->GetTransform().SetParent(&root->GetTransform(), false);
  engine::RectTransform* panel = widgets::MakeFullRect(world, "Cover", cover->Rect());
  widgets::AddPanel(*panel, {0.02f, 0.02f, 0.05f, 1}, true);
  auto* group = panel->Owner().AddComponent<engine::CanvasGroup>();
  auto* fadeUi = panel->Owner().AddComponent<ScreenFadeUI>();
  fadeUi->m_CanvasGroup = group;
  fadeUi->m_IsBlockTouch = true;
  BuildDataFaultScreen(world, *root);
  if (DebugMenuEnabled()) BuildDebugMenu(world, root);
  return root;
}

void BuildBoot(engine::World& world) {
  // Loaded before the SDK components are added, so the settings are in place when those start.
  engine::SdkSettings::Load("Sdk/SdkSettings");
  engine::SceneObject* attribution = world.CreateObject("AttributionSdk");
  attribution->AddComponent<engine::AttributionSdkComponent>();
  engine::SceneObject* boot = world.CreateObject("Initialize");
  auto* social = boot->AddComponent<SocialSdkInitialize>();
  auto* analytics = boot->AddComponent<AnalyticsSdkInitialize>();
  auto* init = boot->AddComponent<Initialize>();
  init->m_socialSdkInitialize = social;
  init->m_analyticsSdkInitialize = analytics;
  init->m_AttributionObject = attribution;
}

engine::VirtualCamera* MakeVirtualCamera(engine::World& world, const char* name,
                                         engine::Vec3 offset, engine::Vec3 lookOffset, float fov) {
  // Sets only the offsets and the field of view; what the camera follows is not decided here.
  auto* vcam = world.CreateObject(name)->AddComponent<engine::VirtualCamera>();
  vcam->followOffset = offset;
  vcam->lookAtOffset = lookOffset;
  vcam->fieldOfView = fov;
  return vcam;
}

// A clear day: blue overhead, pale at the horizon, and the far course fading into that pale
// band instead of ending at a hard edge; shadows on the floor beside everything. Below the
// horizon the blue deepens again, so that the title's white lines under the course still read.
engine::Atmosphere CourseAtmosphere() {
  engine::Atmosphere air;
  air.sky = true;
  air.zenith = {0.25f, 0.52f, 0.90f, 1};
  air.horizon = {0.80f, 0.89f, 0.97f, 1};
  air.below = {0.14f, 0.24f, 0.44f, 1};
  air.fogColor = air.horizon;
  air.fogStart = 30;
  air.fogEnd = 170;
  air.shadows = true;
  return air;
}

void BuildMainStage(engine::World& world) {
  // Camera: a rig on the main camera, a side and a back virtual camera.
  engine::SceneObject* cameraObject = world.CreateObject("Main Camera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFarClipPlane(400);
  // Taller phones see as wide as the 9:16 layout: both tops fit across at the start. Landscape
  // keeps the height of the view and sees the whole course ahead.
  camera->SetFitAspect(9.0f / 16.0f);
  camera->SetAtmosphere(CourseAtmosphere());
  auto* rig = cameraObject->AddComponent<engine::CameraRig>();
  rig->SetDefaultBlend({engine::CameraBlendStyle::EaseInOut, 0.8f});
  auto* cameras = world.CreateObject("CameraManager")->AddComponent<CameraManager>();
  cameras->_cameraRig = rig;
  // The title first; the race starts with a flight down behind the player's top.
  cameras->_defaultMode = CameraManager::CameraMode::Title;
  cameras->_virtualCameraList.emplace_back(
      MakeVirtualCamera(world, "SideCamera", {14, 9, 2}, {0, 0, 4}, 50));
  cameras->_virtualCameraList.emplace_back(
      // Close and low behind the player's top: the top sits in the lower third, big enough to
      // read on a phone, with the course ahead up to the horizon.
      MakeVirtualCamera(world, "BackCamera", {0, 8.5f, -9.5f}, {0, 0, 6}, 58));
  cameras->_virtualCameraList.emplace_back(
      // Ahead of the player's top at the goal, facing it: the goal arch stays behind the top.
      MakeVirtualCamera(world, "GoalCamera", {0, 5.5f, 7.5f}, {0, 0.6f, 0}, 50));
  cameras->_virtualCameraList.emplace_back(
      // Low behind the two tops at the start, looking between them: both stand large in the
      // lower half, the course runs up into the sky behind the name.
      MakeVirtualCamera(world, "TitleCamera", {0, 3.6f, -9.5f}, {0, 1.2f, 3}, 50));
  cameras->_titleWideFollowOffset = {0, 2.6f, -5.5f};

  // Managers that live and die with the race.
  engine::SceneObject* managers = world.CreateObject("Managers");
  AddStageMaterialManager(*managers);
  AddEffectManager(*managers);
  AddEffectPlayerManager(*managers);
  AddAudioManager(*managers);
  auto* touch = managers->AddComponent<Common::TouchManagment::TouchController>();
  touch->SetTouchParam(Common::TouchManagment::TouchParam::Load("Input/TouchParam"));

  engine::Canvas* labelCanvas = widgets::MakeCanvas(world, "LabelCanvas", 5);
  auto* labels = managers->AddComponent<UIFollowUpLabelManager>();
  labels->m_UiFollowUpLabelTemplate = kLevelLabelTemplate;
  labels->m_target = labelCanvas->Rect();
  labels->m_Camera = camera;
  auto* layout = managers->AddComponent<UIFollowUpLabelLayout>();
  layout->m_Manager = labels;
  // Below the race screen's stage and progress row.
  layout->m_TopInset = 60;
  BuildGainPopups(world, *managers, *camera);

  // The course and the flow.
  Stage* stage = AddStage(*world.CreateObject("Stage"));
  stage->Owner().AddComponent<ObstacleLabelFocus>()->m_Stage = stage;
  auto* staging = world.CreateObject("ResultStaging")->AddComponent<ResultStaging>();
  staging->m_Stage = stage;
  const Screens screens = BuildScreens(world, cameraObject->GetTransform());
  auto* game = world.CreateObject("GameManager")->AddComponent<GameManager>();
  game->m_StageSettingsDataList = StageSettings::StageSettingsDataList::Shipped();
  game->m_Stage = stage;
  game->m_UiTitle = screens.title;
  game->m_UiGame = screens.game;
  game->m_UiResult = screens.result;
  game->m_ResultStaging = staging;
  BuildPause(world, *game);
  BuildRecords(world, screens);
  if (engine::Button* start = screens.title->m_Button.Get())
    touch->SetSteeringSurface(&start->Owner());
  for (engine::Button* button :
       {screens.title->m_Button.Get(), screens.result->m_UiWin->m_Button.Get(),
        screens.result->m_UiLose->m_Button.Get()})
    if (button) AddButtonSound(*button);
}

}  // namespace

void RegisterStartupTemplate() {
  // Templates are not tied to a world; the builder receives one when it runs. Register before
  // Boot, which brings up the start-up managers ahead of its first scene.
  engine::Templates::Register(Common::RuntimeInitializeOnLoad::Startup::kTemplatePath,
                              BuildStartup);
}

void RegisterScenes(engine::World& world) {
  // Scenes are registered per world, and Boot loads this one by name, so each world needs this
  // call before it boots.
  world.RegisterScene(kBootScene, BuildBoot);
  world.RegisterScene(kMainScene, BuildMainStage);
}

}  // namespace content
