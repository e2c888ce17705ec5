/*
 * Runs a race as a state machine: Start builds the table and enters Init, Update runs the machine
 * once, and the state's function returns the next state, or its own to try again on a later frame.
 * Control passes from save and settings loading through stage creation, fade and title to the
 * race, its result and a scene reload. The save record and GameParam share the stage number:
 * DataLoad copies it from the save to GameParam, Result writes the next one back. Faults that
 * block the race and the finished reload request both end in Exit.
 */
#include "flow/GameManager.h"

#include <algorithm>

#include "analytics/EventSender.h"
#include "course/Stage.h"
#include "course/StageMaterialManager.h"
#include "course/StageSectionGoal.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/CameraManager.h"
#include "flow/GameParam.h"
#include "flow/SaveDataManager.h"
#include "framework/StagingBase.h"
#include "settings/PowerDataTable.h"
#include "settings/StepDataTable.h"
#include "tops/SpinningTopBase.h"
#include "ui/FadeManager.h"
#include "ui/UIFollowUpLabelManager.h"
#include "ui/UIGame.h"
#include "ui/UIResult.h"
#include "ui/UITitle.h"

using Common::SaveManagment::SaveDataManager;

void GameManager::Start() {
  StateFuncManager<int>::StateTable table{
      {S(GameState::None), nullptr},
      {S(GameState::Init), [this] { return Init(); }},
      {S(GameState::SaveDataLoad), [this] { return SaveDataLoad(); }},
      {S(GameState::DataLoad), [this] { return DataLoad(); }},
      {S(GameState::StageCreate), [this] { return StageCreate(); }},
      {S(GameState::FadeIn), [this] { return FadeIn(); }},
      {S(GameState::FadeInWait), [this] { return FadeInWait(); }},
      {S(GameState::Title), [this] { return Title(); }},
      {S(GameState::TitleWait), [this] { return TitleWait(); }},
      {S(GameState::Game), [this] { return Game(); }},
      {S(GameState::GameWait), [this] { return GameWait(); }},
      {S(GameState::ResultStaging), [this] { return ResultStaging(); }},
      {S(GameState::ResultStagingWait), [this] { return ResultStagingWait(); }},
      {S(GameState::Result), [this] { return Result(); }},
      {S(GameState::ResultWait), [this] { return ResultWait(); }},
      {S(GameState::Reset), [this] { return Reset(); }},
      {S(GameState::Exit), [this] { return Exit(); }},
  };
  m_State = std::make_unique<StateFuncManager<int>>(S(GameState::None), std::move(table));
  m_State->ChangeState(S(GameState::Init));
}

// The public copy of the state is taken after the machine has run, so GamePause and other readers
// see where this frame's step left it.
void GameManager::Update() {
  if (!m_State) return;
  m_State->Update();
  m_CurrentState = static_cast<GameState>(m_State->CurrentState());
}

// Does nothing when no camera is live. A null target still settles the rig and the labels, which
// is what AimCameras needs after it has set the targets itself.
void GameManager::SetCameraTarget(engine::Transform* target) {
  CameraManager* cameras = CameraManager::Instance();
  engine::VirtualCamera* vcam = cameras ? cameras->CurrentVirtualCamera() : nullptr;
  if (!vcam) return;
  if (target) {
    vcam->SetFollow(target);
    vcam->SetLookAt(target);
  }
  // The labels just taken were placed through the camera's old view: place the camera on its
  // target now and the labels with it, so neither flies in from elsewhere.
  if (engine::CameraRig* rig = cameras->_cameraRig.Get()) rig->Settle();
  if (auto* labels = UIFollowUpLabelManager::Instance()) labels->ActiveLabelsForceFollowUp();
}

// Sets the targets of both the Back and the Title camera, whichever is live, so that Game can
// later switch to Back and find it already aimed at the player.
void GameManager::AimCameras(engine::Transform& player) {
  CameraManager* cameras = CameraManager::Instance();
  if (!cameras) return;
  if (engine::VirtualCamera* back = cameras->CameraFor(CameraManager::CameraMode::Back)) {
    back->SetFollow(&player);
    back->SetLookAt(&player);
  }
  // The title frames both tops as they stand at the start: it looks at the point between them.
  engine::VirtualCamera* title = cameras->CameraFor(CameraManager::CameraMode::Title);
  if (const Stage* stage = m_Stage.Get(); title && stage) {
    const auto& tops = stage->SpinningTopDic();
    const auto rival = tops.find(GameDefine::BridgePasser::Com1);
    // Stays at the player's top when there is no rival. With the player at x = 2 and the rival at
    // x = 6, the focus lands at x = 4.
    engine::Vec3 between = player.Position();
    if (rival != tops.end() && rival->second)
      between = (between + rival->second->GetTransform().Position()) * 0.5f;
    // The focus object is created once and then only moved. It does not track the tops, so the
    // title view holds still until this runs again.
    if (!titleFocus_) titleFocus_.Reset(GetWorld().CreateObject("TitleCameraFocus"));
    titleFocus_->GetTransform().SetPosition(between);
    title->SetFollow(&titleFocus_->GetTransform());
    title->SetLookAt(&titleFocus_->GetTransform());
  }
  SetCameraTarget(nullptr);
}

void GameManager::FrameTheWinner() {
  CameraManager* cameras = CameraManager::Instance();
  const Stage* stage = m_Stage.Get();
  const StageSectionGoal* goal = stage ? stage->StageSectionGoal() : nullptr;
  SpinningTop::SpinningTopBase* top = goal ? goal->GoalSpinningTop() : nullptr;
  if (!cameras || !top) return;
  const auto mode = CameraManager::CameraMode::Goal;
  // Checked before SetMode, because a mode past the end of the list would switch off every camera
  // and leave the win without a view.
  if (static_cast<size_t>(mode) >= cameras->_virtualCameraList.size()) return;
  cameras->SetMode(mode);
  if (engine::VirtualCamera* vcam = cameras->CurrentVirtualCamera()) {
    vcam->SetFollow(&top->GetTransform());
    vcam->SetLookAt(&top->GetTransform());
  }
}

// A missing stage, goal or goal top counts as a loss, so callers need no null checks of their own
// before asking.
bool GameManager::PlayerWon() const {
  const Stage* stage = m_Stage.Get();
  const StageSectionGoal* goal = stage ? stage->StageSectionGoal() : nullptr;
  const SpinningTop::SpinningTopBase* top = goal ? goal->GoalSpinningTop() : nullptr;
  return top && top->BridgePasser() == GameDefine::BridgePasser::Player;
}

GameManager::State GameManager::Init() {
  if (auto* title = m_UiTitle.Get()) title->Hide();
  if (auto* game = m_UiGame.Get()) game->Hide();
  if (auto* result = m_UiResult.Get()) result->Hide();
  if (auto* staging = m_ResultStaging.Get()) staging->Revert();
  if (auto* materials = StageMaterialManager::Instance()) materials->UsagePermission = true;
  return S(GameState::SaveDataLoad);
}

// Polls until the save manager exists and is no longer loading. Leaving this state does not prove
// that there is a record; DataLoad checks for that itself.
GameManager::State GameManager::SaveDataLoad() {
  SaveDataManager* saves = SaveDataManager::Instance();
  if (!saves) return S(GameState::SaveDataLoad);
  if (!saves->IsLoaded()) saves->LoadSaveData();
  return saves->IsLoading() ? S(GameState::SaveDataLoad) : S(GameState::DataLoad);
}

GameManager::State GameManager::DataLoad() {
  const PowerDataTable* power = PowerDataTable::Instance();
  const StepDataTable* step = StepDataTable::Instance();
  // A table that failed has been reported; the error screen takes over from here.
  if (power && step && (power->IsLoadFailed() || step->IsLoadFailed())) return S(GameState::Exit);
  // Failure is tested before this wait, since a failed table might never report completion and the
  // flow would stay here. Unfinished tables are simply looked at again on the next run.
  if (!power || !step || !power->IsLoadComplete() || !step->IsLoadComplete())
    return S(GameState::DataLoad);
  GameParam* p = GameParam::Instance();
  SaveDataManager* saves = SaveDataManager::Instance();
  SaveData* s = saves ? saves->SaveData() : nullptr;
  if (!p || !s) return S(GameState::DataLoad);
  // No stage list counts as zero stages; StageCreate then reports the fault.
  p->SetStageMax(m_StageSettingsDataList ? m_StageSettingsDataList->StageMax() : 0);
  // A new save has no progress to resume, so it takes the stage GameParam holds, which is
  // m_startStage after its Awake.
  if (saves->IsNewData()) s->stage_id = p->CurrentStage();
  if (p->IsDebugStage()) {
    s->stage_id = p->CurrentStage();
    // GameParam outlives the scene, so a flag left set would override the saved stage again after
    // every reload.
    p->SetIsDebugStage(false);
  } else {
    if (s->stage_id < 1) {
      // No stage has that number: the race could never start and the save would never be
      // rewritten, so every launch would stop on the cover. Start where a new save would.
      engine::log::Warning(
          "Save file {0} names stage {1}, but stages count from 1; playing stage {2}",
          SaveDataManager::SavePath(), s->stage_id, p->CurrentStage());
      s->stage_id = p->CurrentStage();
    }
    // A save may name a stage beyond the list: a saved 12 with 10 stages plays 10. The record
    // itself keeps 12 until Result writes the stage played.
    p->SetCurrentStage(std::min(s->stage_id, p->StageMax()));
  }
  return S(GameState::StageCreate);
}

GameManager::State GameManager::StageCreate() {
  const StageSettings::StageSettingsData* data = nullptr;
  GameParam* p = GameParam::Instance();
  if (!m_StageSettingsDataList || !p ||
      !m_StageSettingsDataList->TryGetStageSettingsData(p->CurrentStage(), data)) {
    const int stageId = p ? p->CurrentStage() : 0;
    engine::log::Error("No stage settings for stage {0}; the race cannot start", stageId);
    // Two faults end up here: there is no list at all, which this default describes, or the list
    // exists and can say itself why the stage is not playable.
    settings::BlockingDataFault why{std::string(settings::kStageListPath), "lists no stages"};
    if (m_StageSettingsDataList) why = m_StageSettingsDataList->WhyNotPlayable(stageId);
    settings::ReportBlockingDataFault(std::move(why.path), std::move(why.fault));
    return S(GameState::Exit);
  }
  // Set before Create, so that CurrentStageSettingsData already answers while the stage is being
  // built.
  m_CurrentStageSettingsData = data;
  Stage* stage = m_Stage.Get();
  if (!stage) return S(GameState::Exit);
  stage->Create(*data);
  const auto& tops = stage->SpinningTopDic();
  const auto player = tops.find(GameDefine::BridgePasser::Player);
  if (player == tops.end() || !player->second) {
    // A race without the player's top cannot be played, and would never end.
    settings::ReportBlockingDataFault(m_StageSettingsDataList->PathOf(p->CurrentStage()),
                                      "/PlayerData/PlayerTemplate: no top could be built from \"" +
                                          settings::Printable(data->PlayerData().PlayerTemplate()) +
                                          "\"");
    return S(GameState::Exit);
  }
  // Has to follow Create, because the cameras are aimed at the positions of the tops it built.
  AimCameras(player->second->GetTransform());
  if (auto* game = m_UiGame.Get()) game->Init();
  return S(GameState::FadeIn);
}

// Repeats the request until the manager reports a fade in progress; only then does FadeInWait have
// something to wait for.
GameManager::State GameManager::FadeIn() {
  FadeManager* fade = FadeManager::Instance();
  if (!fade) return S(GameState::FadeIn);
  fade->StartFade(0);
  return fade->IsFading() ? S(GameState::FadeInWait) : S(GameState::FadeIn);
}

// Moves on to the title when the fade has ended, and also when the fade manager is gone, so the
// flow cannot hang on it.
GameManager::State GameManager::FadeInWait() {
  FadeManager* fade = FadeManager::Instance();
  return fade && fade->IsFading() ? S(GameState::FadeInWait) : S(GameState::Title);
}

GameManager::State GameManager::Title() {
  if (auto* labels = UIFollowUpLabelManager::Instance()) {
    labels->ActiveLabelsSort();
    labels->ActiveLabelsForceFollowUp();
  }
  if (auto* title = m_UiTitle.Get()) title->Show();
  return S(GameState::TitleWait);
}

// A click counts only once the title is no longer waiting; until both hold, the state repeats.
GameManager::State GameManager::TitleWait() {
  UITitle* title = m_UiTitle.Get();
  if (!title || !title->IsClicked() || title->IsWaiting()) return S(GameState::TitleWait);
  title->Hide();
  return S(GameState::Game);
}

// Changes the camera only when the title's is live and a Back camera exists, so a scene authored
// with another starting mode keeps its view. The tops are set active last, and GameWait then
// watches the goal.
GameManager::State GameManager::Game() {
  // From the title's framing down behind the player's top, as the race starts.
  if (CameraManager* cameras = CameraManager::Instance();
      cameras && cameras->CurrentCameraMode() == CameraManager::CameraMode::Title &&
      cameras->CameraFor(CameraManager::CameraMode::Back))
    cameras->SetMode(CameraManager::CameraMode::Back);
  if (auto* game = m_UiGame.Get()) game->Show();
  if (auto* stage = m_Stage.Get()) stage->SetActiveSpinnings(true);
  return S(GameState::GameWait);
}

// The one state in which GamePause accepts a pause. A stage without a goal keeps the flow here.
GameManager::State GameManager::GameWait() {
  const Stage* stage = m_Stage.Get();
  const StageSectionGoal* goal = stage ? stage->StageSectionGoal() : nullptr;
  return goal && goal->IsGoal() ? S(GameState::ResultStaging) : S(GameState::GameWait);
}

GameManager::State GameManager::ResultStaging() {
  if (auto* stage = m_Stage.Get()) stage->SetActiveSpinnings(false);
  if (auto* game = m_UiGame.Get()) game->Hide();
  // A lost race gets no winner camera and no staging; it goes straight to the result card.
  if (!PlayerWon()) return S(GameState::Result);
  FrameTheWinner();
  if (auto* staging = m_ResultStaging.Get()) staging->StartStaging();
  return S(GameState::ResultStagingWait);
}

// StartStaging marks the staging as running at once, so this wait cannot end before it has begun.
// With no staging authored it passes straight through.
GameManager::State GameManager::ResultStagingWait() {
  const StagingBase* staging = m_ResultStaging.Get();
  return staging && staging->InStaging() ? S(GameState::ResultStagingWait) : S(GameState::Result);
}

// Runs once per race, and its order matters: the clear is recorded for the stage just played, then
// the next stage is chosen, and a single save at the end stores it all.
GameManager::State GameManager::Result() {
  const bool won = PlayerWon();
  // The result card speaks for the race now; labels would show through it.
  if (auto* labels = UIFollowUpLabelManager::Instance()) labels->SetLabelsShown(false);
  GameParam* p = GameParam::Instance();
  SaveDataManager* saves = SaveDataManager::Instance();
  SaveData* s = saves ? saves->SaveData() : nullptr;
  if (!p || !s) return S(GameState::ResultWait);
  // Must come before NextStage changes the current stage. It may also set isFirstClear, which the
  // event condition below reads.
  if (won) s->WriteStageClear(p->CurrentStage(), p->StageMax(), 0);
  // After a loss this number stands, so the reload plays the same stage again; a win replaces it
  // below.
  s->stage_id = p->CurrentStage();
  Analytics::EventSender& sender = Analytics::EventSender::Instance();
  // The event is sent once per save: a run that cannot save would send it again next time.
  if (won && sender.IsReady() && !s->once && s->isFirstClear && saves->NotSavingReason().empty()) {
    sender.SendLevelClear(0, 0);
    // Stored by SaveCurrentProgress below; without the flag the event would go out again after the
    // next win.
    s->once = true;
  }
  if (auto* result = m_UiResult.Get())
    result->Show(won ? UIResult::ResultType::Win : UIResult::ResultType::Lose);
  if (won) {
    p->NextStage();
    // The switch to random order names one past the last stage, which would replay the stage
    // just cleared; draw the first random stage from the last one instead.
    if (p->IsStageRandom() && p->CurrentStage() > p->StageMax()) {
      // With 10 stages, clearing stage 10 and switching to random gives 11. Set back to 10, the
      // second call draws one of 1 to 8, so stage 10 is not repeated.
      p->SetCurrentStage(p->StageMax());
      p->NextStage();
    }
    // The reloaded scene reads this in DataLoad, which is how the chosen stage survives the
    // reload.
    s->stage_id = p->CurrentStage();
  }
  saves->SaveCurrentProgress();
  return S(GameState::ResultWait);
}

GameManager::State GameManager::ResultWait() {
  const UIResult* result = m_UiResult.Get();
  if (!result || !result->IsClicked() || result->IsWaiting()) return S(GameState::ResultWait);
  return S(GameState::Reset);
}

// Asks for the cover on every run until it has finished, then reloads the scene. This relies on
// repeated StartFade calls carrying on with one fade and not restarting it.
GameManager::State GameManager::Reset() {
  FadeManager* fade = FadeManager::Instance();
  if (!fade) return S(GameState::Reset);
  fade->StartFade(1);
  if (fade->IsFading()) return S(GameState::Reset);
  GetWorld().LoadScene(GetWorld().ActiveSceneName());
  // Leaving Reset keeps the reload from being requested a second time.
  return S(GameState::Exit);
}

// Terminal: returns itself, so the machine idles here after a reload request or a blocking fault.
GameManager::State GameManager::Exit() {
  return S(GameState::Exit);
}
