#pragma once
// The figures under a result screen's title: the stage's best time (and "NEW BEST!" when this
// race set it), the level the player's top reached and the gap to the rival at the finish. The
// level and the gap count up when shown; the new best pops in after them. The labels stay empty
// until then.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/text/RichTextLabel.h"

struct ResultFigures {
  bool won = false;
  std::optional<float> bestSeconds;  // none before the stage was ever won
  bool newBest = false;
  int level = 0;
  std::optional<float> gapSeconds;  // how far apart the racers were at the finish, >= 0
};

class UIResultRecords : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<engine::RichTextLabel> m_BestText;
  engine::Ref<engine::RichTextLabel> m_NewBestText;
  engine::Ref<engine::RichTextLabel> m_LevelText;
  engine::Ref<engine::RichTextLabel> m_GapText;
  float m_CountUpSeconds = 0.6f;
  float m_PopSeconds = 0.25f;

  void Show(const ResultFigures& figures);
  const ResultFigures& Figures() const { return figures_; }
  // The count-up and the pop have ended.
  bool Settled() const { return shown_ && elapsed_ >= m_CountUpSeconds + m_PopSeconds; }

  void Update() override;

 private:
  void Refresh(float fraction);

  ResultFigures figures_;
  bool shown_ = false;
  float elapsed_ = 0;
  int shownLevel_ = -1;
  long shownGapTenths_ = -1;
};
