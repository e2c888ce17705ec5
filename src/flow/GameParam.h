#pragma once
// Stage selection: which stage to play next, how many there are, and the order after a win.
// Lives across scene loads (its random order and a debug choice exist only here).
#include "framework/SingletonComponent.h"

class GameParam : public SingletonComponent<GameParam> {
 public:
  // Authored.
  int m_startStage = 1;
  bool m_isStageRandom = false;
  // After the last stage in sequential order: switch to random order instead of restarting at 1.
  bool m_stageAllClearStartStageRandom = false;

  int CurrentStage() const { return m_currentStage; }
  void SetCurrentStage(int stage) { m_currentStage = stage; }
  int StageMax() const { return m_stageMax; }
  void SetStageMax(int stageMax) { m_stageMax = stageMax; }
  bool IsStageRandom() const { return m_isStageRandom; }
  void SetIsStageRandom(bool isRandom) { m_isStageRandom = isRandom; }
  // A stage chosen in the debug menu overrides the saved one once.
  bool IsDebugStage() const { return m_isDebugStage; }
  void SetIsDebugStage(bool isDebug) { m_isDebugStage = isDebug; }

  // Chooses the stage after a win, stores it as CurrentStage and returns it. Random order never
  // picks the last stage.
  int NextStage();
  void ForceStage(int id) { m_currentStage = id; }

 protected:
  void Awake() override;

 private:
  int m_currentStage = 1;
  int m_stageMax = 1;
  bool m_isDebugStage = false;
};
