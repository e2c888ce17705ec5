#pragma once
// The flow of one race, from loading through title, race, win staging and result screen to the
// reload of the main scene. Each state is one function run once per frame that returns the
// state to be in next; every switch costs one frame.
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/SingletonComponent.h"
#include "framework/StateFuncManager.h"
#include "settings/StageSettingsDataList.h"

class Stage;
class UITitle;
class UIGame;
class UIResult;
class StagingBase;

class GameManager : public SingletonComponent<GameManager> {
 public:
  enum class GameState : int32_t {
    None = 0,
    Init = 1,
    SaveDataLoad = 2,
    DataLoad = 3,
    StageCreate = 4,
    FadeIn = 5,
    FadeInWait = 6,
    Title = 7,
    TitleWait = 8,
    Game = 9,
    GameWait = 10,
    ResultStaging = 11,
    ResultStagingWait = 12,
    Result = 13,
    ResultWait = 14,
    Reset = 15,
    Exit = 16,
  };

  // Authored.
  std::shared_ptr<const StageSettings::StageSettingsDataList> m_StageSettingsDataList;
  engine::Ref<Stage> m_Stage;
  engine::Ref<UITitle> m_UiTitle;
  engine::Ref<UIGame> m_UiGame;
  engine::Ref<UIResult> m_UiResult;
  engine::Ref<StagingBase> m_ResultStaging;

  GameState CurrentState() const { return m_CurrentState; }
  // Null until the stage has been created.
  const StageSettings::StageSettingsData* CurrentStageSettingsData() const {
    return m_CurrentStageSettingsData;
  }
  // Points the live virtual camera's follow and look-at targets at `target` (null: keeps them)
  // and places the camera there now.
  void SetCameraTarget(engine::Transform* target);

  void Start() override;
  void Update() override;

 private:
  using State = int;
  static State S(GameState s) { return static_cast<State>(s); }
  bool IsFirstFrame() const { return m_State->BeforeFrameState() != m_State->CurrentState(); }
  bool PlayerWon() const;
  // The race camera on the player's top, the title's on both tops; the live one placed now.
  void AimCameras(engine::Transform& player);
  // Swings the camera round to face the winning top, clear of the goal arch.
  void FrameTheWinner();

  State Init();
  State SaveDataLoad();
  State DataLoad();
  State StageCreate();
  State FadeIn();
  State FadeInWait();
  State Title();
  State TitleWait();
  State Game();
  State GameWait();
  State ResultStaging();
  State ResultStagingWait();
  State Result();
  State ResultWait();
  State Reset();
  State Exit();

  GameState m_CurrentState = GameState::None;
  std::unique_ptr<StateFuncManager<int>> m_State;
  const StageSettings::StageSettingsData* m_CurrentStageSettingsData = nullptr;
  engine::Ref<engine::SceneObject> titleFocus_;  // where the title camera looks
};
