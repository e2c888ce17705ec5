#pragma once
// Keeps the records of the races of the main scene: at the start it loads the stage's best time
// (shown on the title) and its ghost (replayed by the race clock), during the race it samples the
// player's top every few physics steps, and once the goal is decided it counts the race, keeps a
// new best with its run as the stage's ghost, and hands the figures to the result screens. It
// only reads the race: nothing of the simulation depends on it.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "framework/SingletonComponent.h"
#include "records/GhostRun.h"
#include "ui/UIResultRecords.h"

namespace engine {
class RichTextLabel;
}
class GhostTop;
class UIFollowUpLabel;
class UIRaceHud;
struct LevelOfGhost;

class RaceRecordKeeper : public SingletonComponent<RaceRecordKeeper> {
 public:
  // Authored.
  engine::Ref<UIRaceHud> m_Hud;
  engine::Ref<GhostTop> m_Ghost;
  std::vector<engine::Ref<UIResultRecords>> m_ResultRecordsList;
  engine::Ref<engine::RichTextLabel> m_TitleBestText;
  int m_StepsPerSample = 2;

  // The run this race replays; null when the stage has none.
  const GhostRun* Ghost() const { return ghost_; }
  // This race's samples so far.
  const GhostRun& Recording() const { return recording_; }
  // Once the goal is decided.
  const std::optional<ResultFigures>& Result() const { return result_; }

  // Seconds the loser still needed when the winner finished, from how far it had come in
  // `raceSeconds` (0 at the start line, 1 at the goal) at its average pace so far; none when it
  // had hardly moved.
  static std::optional<float> FinishGap(float raceSeconds, float loserProgress);

  void FixedUpdate() override;
  void Update() override;

 private:
  void Prepare();
  void Finish();
  void ShowGhost(bool shown);
  void SampleTop();

  GhostRun recording_;
  const GhostRun* ghost_ = nullptr;
  std::optional<ResultFigures> result_;
  engine::Ref<UIFollowUpLabel> ghostLabel_;
  std::shared_ptr<LevelOfGhost> labelLevel_;
  int stage_ = 0;
  int steps_ = 0;
  bool prepared_ = false;
  bool ghostShown_ = false;
  bool raceOver_ = false;
};
