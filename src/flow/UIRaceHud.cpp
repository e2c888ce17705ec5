/*
 * Polls the game state every frame and feeds the stage number, the progress bar and the race clock
 * from it. Up to the race it follows the stage number and the markers, during GameWait it also
 * adds up time, and from ResultStaging on it writes the final time once. The start line, the clock
 * and the shown flag are never reset here, so one instance serves one race.
 */
#include "flow/UIRaceHud.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "course/Stage.h"
#include "course/StageSectionGoal.h"
#include "course/StageSectionGoalArea.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"
#include "flow/GameParam.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopPlayer.h"
#include "ui/RaceTimeText.h"

float UIRaceHud::Progress(float startZ, float goalZ, float z) {
  const float length = goalZ - startZ;
  // Written as a negated comparison so that a NaN length also gives 0. With start 10 and goal 110,
  // z 35 gives 25 / 100 = 0.25, and z 120 gives 1.2 before clamping - wait
  if (!(std::fabs(length) > 1e-4f)) return 0.0f;
  const float t = (z - startZ) / length;
  // Checked before clamping because clamp would pass a NaN through.
  return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}

std::string UIRaceHud::FormatTime(float seconds) {
  return ui::FormatRaceTime("hud.time_seconds", "hud.time_minutes", seconds);
}

void UIRaceHud::ShowStage(int stage) {
  if (stage == m_StageNo || stage < 0) return;
  m_StageNo = stage;
  for (const engine::Ref<ImageNo>& no : m_StageNoList)
    if (ImageNo* display = no.Get()) display->SetNo(stage);
}

void UIRaceHud::PlaceMarker(engine::RectTransform* marker, float progress) {
  if (!marker) return;
  const engine::Vec2 anchor(progress, 0.5f);
  // Both anchors get the same point, so the marker moves along the bar without stretching.
  if (marker->AnchorMin() != anchor || marker->AnchorMax() != anchor)
    marker->SetAnchors(anchor, anchor);
}

void UIRaceHud::UpdateProgress() {
  const GameManager* game = GameManager::Instance();
  const Stage* stage = game ? game->m_Stage.Get() : nullptr;
  const StageSectionGoal* goal = stage ? stage->StageSectionGoal() : nullptr;
  const auto* player = stage ? stage->Player() : nullptr;
  const auto* rival = stage ? stage->Com1() : nullptr;
  // Leaves before the start line is taken, so it is measured on the first frame that has both goal
  // and player. The rival is optional.
  if (!goal || !player) return;
  const float goalZ = goal->m_GoalArea ? goal->m_GoalArea->GetTransform().Position().z
                                       : goal->GetTransform().Position().z;
  if (!m_HasStart) {
    // Both racers start on one line; the bar measures from there.
    m_StartZ = player->GetTransform().Position().z;
    // The smaller z wins, so with the goal at a larger z neither racer begins below 0.
    if (rival) m_StartZ = std::min(m_StartZ, rival->GetTransform().Position().z);
    m_HasStart = true;
  }
  m_PlayerProgress = Progress(m_StartZ, goalZ, player->GetTransform().Position().z);
  if (rival) m_RivalProgress = Progress(m_StartZ, goalZ, rival->GetTransform().Position().z);
  PlaceMarker(m_PlayerMarker.Get(), m_PlayerProgress);
  PlaceMarker(m_RivalMarker.Get(), m_RivalProgress);
}

void UIRaceHud::Update() {
  const GameManager* game = GameManager::Instance();
  if (!game) return;
  using S = GameManager::GameState;
  const S state = game->CurrentState();
  // Relies on the declared order of GameState, as does the ResultStaging test further down; a new
  // state put between these joins the range.
  const bool beforeRace = state >= S::StageCreate && state <= S::Game;
  if (beforeRace || state == S::GameWait) {
    if (const GameParam* param = GameParam::Instance(); param && beforeRace)
      ShowStage(param->CurrentStage());
    UpdateProgress();
    if (state == S::GameWait) m_RaceTime += GetWorld().GetTime().DeltaTime();
    return;
  }
  // Runs once, after the clock has stopped; the extra progress update leaves the markers at the
  // finishing positions.
  if (state >= S::ResultStaging && !m_TimeShown) {
    m_TimeShown = true;
    UpdateProgress();
    const std::string text = FormatTime(m_RaceTime);
    for (const engine::Ref<engine::RichTextLabel>& t : m_TimeTextList)
      if (engine::RichTextLabel* label = t.Get()) label->SetText(text);
  }
}
