/*
 * Follows the game state through one race. Update calls Prepare once after the fade-in, places the
 * ghost at the HUD's race time, then hides it in the result states and calls Finish once.
 * Meanwhile FixedUpdate fills recording_, which Finish moves into RecordStore when the race is a
 * new best. ghost_ points into that store and is no copy, so it must not be used once the store
 * holds another run.
 */
#include "records/RaceRecordKeeper.h"

#include <cmath>

#include "course/Stage.h"
#include "course/StageSectionGoal.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/InterpolatedBody.h"
#include "engine/text/RichTextLabel.h"
#include "feedback/PlayerSettings.h"
#include "flow/GameManager.h"
#include "flow/GameParam.h"
#include "flow/SaveDataManager.h"
#include "flow/UIRaceHud.h"
#include "records/GhostTop.h"
#include "records/RecordStore.h"
#include "tops/SpinningTopPlayer.h"
#include "tops/SpinningTopScaler.h"
#include "ui/RaceTimeText.h"
#include "ui/Texts.h"
#include "ui/UIFollowUpLabelManager.h"

// The number on the ghost's label, shared by the keeper and the label's text callback. The
// callback holds its own reference, so the number stays valid for it even if the keeper goes
// first.
struct LevelOfGhost {
  int level = 1;
};

namespace {
using State = GameManager::GameState;

// Longer than this the estimate says nothing a player could use.
constexpr float kMaxGap = 600;

constexpr engine::Rgba32 kGhostWhite{230, 240, 255, 200};
constexpr engine::Rgba32 kGhostOutline{20, 30, 60, 160};

// Relies on the order of GameState's values: a state added between FadeIn and GameWait counts as
// before the result.
bool BeforeResult(State state) {
  return state >= State::FadeIn && state <= State::GameWait;
}
}  // namespace

std::optional<float> RaceRecordKeeper::FinishGap(float raceSeconds, float loserProgress) {
  // The negated tests turn NaN away as well, and the floor on progress keeps the division below
  // away from zero.
  if (!(raceSeconds > 0) || !(loserProgress > 0.02f)) return std::nullopt;
  if (loserProgress >= 1) return 0.0f;
  // A loser at 0.75 after 60 s needs 60 * 0.25 / 0.75 = 20 s more. At 0.05 it would be 1140 s,
  // over kMaxGap, and there is no gap to show.
  const float gap = raceSeconds * (1 - loserProgress) / loserProgress;
  if (!std::isfinite(gap) || gap > kMaxGap) return std::nullopt;
  return gap;
}

void RaceRecordKeeper::Prepare() {
  // Set ahead of the early return below, so a stage without a ghost is not prepared again on each
  // frame.
  prepared_ = true;
  RecordStore& store = GetWorld().Local<RecordStore>();
  // The save's lock covers the whole data folder: a second game touches none of its files.
  if (const auto* saves = Common::SaveManagment::SaveDataManager::Instance();
      saves && !saves->NotSavingReason().empty())
    store.StopWriting(saves->NotSavingReason());
  // Comes after StopWriting, because LoadOnce moves a broken file aside unless writing has already
  // been stopped.
  store.LoadOnce();
  const GameParam* param = GameParam::Instance();
  stage_ = param ? param->CurrentStage() : 0;
  // The interval must match the count in FixedUpdate, with the same floor of 1, or the run would
  // replay at the wrong speed. Two steps of 0.02 s make 0.04 s.
  recording_.Begin(stage_, GetWorld().GetTime().FixedDeltaTime() *
                               static_cast<float>(std::max(1, m_StepsPerSample)));
  const StageRecord* record = store.Records().Find(stage_);
  if (engine::RichTextLabel* best = m_TitleBestText.Get()) {
    const bool hasBest = record && record->bestSeconds;
    best->Owner().SetActive(hasBest);
    if (hasBest)
      ui::SetPlayerText(*best, ui::FormatRaceTime("result.best_seconds", "result.best_minutes",
                                                      static_cast<float>(*record->bestSeconds)));
  }
  ghost_ = store.GhostFor(stage_);
  GhostTop* ghost = m_Ghost.Get();
  if (!ghost || !ghost_) return;
  ghost->Place(ghost_->At(0));
  UIFollowUpLabelManager* labels = UIFollowUpLabelManager::Instance();
  UIFollowUpLabel* label = nullptr;
  if (labels && ghost->m_LabelPoint && labels->TryGetLabel(label) && label) {
    labelLevel_ = std::make_shared<LevelOfGhost>();
    labelLevel_->level = ghost->Level();
    std::vector<UIFollowUpLabel::TextSettingsData> texts;
    texts.emplace_back(30.0f, kGhostWhite, 0.25f, kGhostOutline, [level = labelLevel_] {
      return ui::Texts::Format("label.level", level->level);
    });
    texts.emplace_back(22.0f, kGhostWhite, 0.2f, kGhostOutline,
                       [] { return ui::Texts::Get("label.ghost"); });
    label->Init(labels->Camera(), ghost->m_LabelPoint, std::move(texts));
    label->SetIsFollowUpActive(true);
    ghostLabel_.Reset(label);
  }
  // ShowGhost ignores a call that changes nothing, so the flag is first set to true to make the
  // hiding take effect.
  ghostShown_ = true;
  ShowGhost(false);
}

void RaceRecordKeeper::ShowGhost(bool shown) {
  if (shown == ghostShown_) return;
  ghostShown_ = shown;
  if (GhostTop* ghost = m_Ghost.Get()) ghost->Owner().SetActive(shown);
  if (UIFollowUpLabel* label = ghostLabel_.Get()) {
    label->Owner().SetActive(shown);
    if (shown) label->ForceFollowUp();
  }
}

void RaceRecordKeeper::SampleTop() {
  const GameManager* game = GameManager::Instance();
  const Stage* stage = game ? game->m_Stage.Get() : nullptr;
  const SpinningTop::SpinningTopPlayer* player = stage ? stage->Player() : nullptr;
  if (!player) return;
  GhostSample sample;
  sample.position = player->GetTransform().Position();
  const engine::Transform* spin = player->m_RotRoot;
  // The parent of the spinning node carries the lean without the spin, which GhostTop adds by
  // itself. Without that node the player's own rotation stands in.
  const engine::Transform* tilt = spin ? spin->Parent() : nullptr;
  sample.rotation = tilt ? tilt->Rotation() : player->GetTransform().Rotation();
  const SpinningTop::SpinningTopScaler* scaler = player->m_Scaler;
  sample.scale = scaler && scaler->m_Target ? scaler->m_Target->LocalScale().x : 1.0f;
  sample.level = player->CurrentStep();
  // The result is ignored on purpose of the limit: once the run is full the race goes on and later
  // samples are dropped.
  recording_.Add(sample);
}

void RaceRecordKeeper::FixedUpdate() {
  const GameManager* game = GameManager::Instance();
  if (!prepared_ || raceOver_ || !game || game->CurrentState() != State::GameWait) return;
  // The first step counts as 0 and is sampled, so with 2 steps a sample the steps 0, 2 and 4
  // become samples 0, 1 and 2.
  if (steps_++ % std::max(1, m_StepsPerSample) == 0) SampleTop();
}

void RaceRecordKeeper::Update() {
  const GameManager* game = GameManager::Instance();
  if (!game) return;
  const State state = game->CurrentState();
  // Not in the frame that builds the stage: that one is long enough already.
  if (!prepared_ && BeforeResult(state) && state != State::FadeIn) Prepare();
  // Still unprepared here means the fade-in is not over or the race was never seen, so there is
  // nothing to replay or to finish.
  if (!prepared_) return;
  if (BeforeResult(state)) {
    if (!ghost_) return;
    const PlayerSettings* settings = PlayerSettings::InstanceOrNull();
    // Off the title: at the start line it would only hide inside the player's top.
    const bool shown = (!settings || settings->GhostOn()) && state >= State::Game;
    ShowGhost(shown);
    GhostTop* ghost = m_Ghost.Get();
    const UIRaceHud* hud = m_Hud.Get();
    if (!shown || !ghost) return;
    // A hit-stop holds the whole picture, the ghost with it.
    if (!engine::InterpolatedBody::DrawnPosesHeld(GetWorld()))
      ghost->Place(ghost_->At(hud ? hud->RaceTime() : 0.0f));
    // The text is refreshed only when the level changes. The callback reads the shared number, so
    // it has to be set before UpdateValue.
    if (labelLevel_ && labelLevel_->level != ghost->Level()) {
      labelLevel_->level = ghost->Level();
      if (UIFollowUpLabel* label = ghostLabel_.Get()) label->UpdateValue();
    }
    return;
  }
  if (state >= State::ResultStaging && !raceOver_) {
    // The race is over: the ghost has nothing left to show beside the result.
    raceOver_ = true;
    ShowGhost(false);
  }
  // result_ doubles as the flag that Finish has run, so the race is counted once however long the
  // result stays up.
  if (state >= State::Result && !result_) Finish();
}

void RaceRecordKeeper::Finish() {
  const GameManager* game = GameManager::Instance();
  const Stage* stage = game ? game->m_Stage.Get() : nullptr;
  const StageSectionGoal* goal = stage ? stage->StageSectionGoal() : nullptr;
  const SpinningTop::SpinningTopBase* winner = goal ? goal->GoalSpinningTop() : nullptr;
  const UIRaceHud* hud = m_Hud.Get();
  ResultFigures figures;
  figures.won = winner && winner->BridgePasser() == GameDefine::BridgePasser::Player;
  const float seconds = hud ? hud->RaceTime() : 0.0f;
  figures.level = stage && stage->Player() ? stage->Player()->CurrentStep() : 0;
  // The gap is about the loser: the rival's progress after a win, otherwise the player's.
  if (hud)
    figures.gapSeconds =
        FinishGap(seconds, figures.won ? hud->RivalProgress() : hud->PlayerProgress());

  RecordStore& store = GetWorld().Local<RecordStore>();
  // A lost race is counted too, which is why Save below runs with or without a new best.
  figures.newBest = store.Records().AddRace(stage_, figures.won, seconds);
  if (figures.newBest) {
    store.NoteNewBest(seconds);
    recording_.SetRaceSeconds(seconds);
    // Dropped first, since KeepGhost overwrites the run it points to with the one just raced.
    ghost_ = nullptr;
    // Moves the samples out, so Recording() has none from here on. The race time must be set
    // before this.
    store.KeepGhost(std::move(recording_));
  }
  store.Save();
  // Looked up after AddRace, so a new best is already the best shown.
  if (const StageRecord* record = store.Records().Find(stage_); record && record->bestSeconds)
    figures.bestSeconds = static_cast<float>(*record->bestSeconds);
  result_ = figures;
  for (const engine::Ref<UIResultRecords>& panel : m_ResultRecordsList)
    if (UIResultRecords* records = panel.Get()) records->Show(figures);
}
