/*
 * Runs the count-up and pop timeline of the result figures. Show stores the figures, rewinds the
 * clock and draws the starting values; after that Update adds unscaled time each frame, so the
 * timeline ignores the game's time scale. Both go through Refresh, which turns a progress fraction
 * into label text. Calling Show again replays everything from the start.
 */
#include "ui/UIResultRecords.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "ui/RaceTimeText.h"
#include "ui/Texts.h"

namespace {
void SetShown(engine::RichTextLabel* label, bool shown) {
  if (label && label->Owner().ActiveSelf() != shown) label->Owner().SetActive(shown);
}
}  // namespace

void UIResultRecords::Show(const ResultFigures& figures) {
  figures_ = figures;
  shown_ = true;
  elapsed_ = 0;
  // No displayed value can be -1, as the level is at least 1 and the gap is not negative, so the
  // next Refresh must write both texts.
  shownLevel_ = -1;
  shownGapTenths_ = -1;
  if (engine::RichTextLabel* best = m_BestText.Get()) {
    SetShown(best, figures.bestSeconds.has_value());
    if (figures.bestSeconds)
      ui::SetPlayerText(*best, ui::FormatRaceTime("result.best_seconds", "result.best_minutes",
                                                      *figures.bestSeconds));
  }
  if (engine::RichTextLabel* newBest = m_NewBestText.Get())
    ui::SetPlayerText(*newBest, ui::Texts::Get("result.new_best"));
  SetShown(m_NewBestText.Get(), false);
  SetShown(m_LevelText.Get(), true);
  SetShown(m_GapText.Get(), figures.gapSeconds.has_value());
  Refresh(0);
}

void UIResultRecords::Update() {
  // Tested before time is added, so the frame that crosses the end still runs and leaves the final
  // numbers and a scale of 1.
  if (!shown_ || Settled()) return;
  elapsed_ += GetWorld().GetTime().UnscaledDeltaTime();
  Refresh(m_CountUpSeconds > 0 ? std::min(1.0f, elapsed_ / m_CountUpSeconds) : 1.0f);
  engine::RichTextLabel* newBest = m_NewBestText.Get();
  if (!newBest || !figures_.newBest || elapsed_ < m_CountUpSeconds) return;
  SetShown(newBest, true);
  // Large, then settling to its size: the pop that marks the record.
  const float t =
      m_PopSeconds > 0 ? std::min(1.0f, (elapsed_ - m_CountUpSeconds) / m_PopSeconds) : 1.0f;
  // The scale is 1.6 at t = 0, 1.15 at t = 0.5 and 1 at t = 1.
  const float scale = 1.0f + 0.6f * (1.0f - t) * (1.0f - t);
  newBest->GetTransform().SetLocalScale({scale, scale, 1});
}

void UIResultRecords::Refresh(float fraction) {
  // Eased out, so the numbers slow as they reach their value.
  const float eased = 1.0f - (1.0f - fraction) * (1.0f - fraction);
  if (engine::RichTextLabel* level = m_LevelText.Get()) {
    // Halfway through, eased is 0.75, so level 8 reads 6. The floor of 1 keeps the count from
    // opening at 0.
    const int value =
        std::max(1, static_cast<int>(std::lround(eased * static_cast<float>(figures_.level))));
    if (value != shownLevel_) {
      shownLevel_ = value;
      ui::SetPlayerText(*level, ui::Texts::Format("result.level", value));
    }
  }
  if (engine::RichTextLabel* gap = m_GapText.Get(); gap && figures_.gapSeconds) {
    // Whole tenths are compared, so the text changes only when a visible digit does: 2.34 s ends
    // as 23, passed on as 2 and 3.
    const long tenths = std::lround(eased * *figures_.gapSeconds * 10.0f);
    if (tenths != shownGapTenths_) {
      shownGapTenths_ = tenths;
      ui::SetPlayerText(
          *gap, ui::Texts::Format(figures_.won ? "result.won_by" : "result.lost_by", tenths / 10,
                                    tenths % 10));
    }
  }
}
