#pragma once
// The level label of a wall or an enemy. It tells the player at a glance whether its top can
// smash the obstacle now: a tick and green when it can, a cross and red when it cannot, so the
// colour is never the only cue.
#include <memory>

#include "engine/core/Object.h"

namespace engine {
class Transform;
}
class UIFollowUpLabel;

class ObstacleLabel {
 public:
  enum class Verdict { Unknown, Smash, Blocked };

  // Takes a label from the manager over `anchor`; without a manager or a free label the
  // obstacle runs without one.
  void Take(engine::Transform* anchor, int step);
  // Gives the label back to the manager.
  void Release();
  UIFollowUpLabel* Label() const { return m_Label.Get(); }
  Verdict CurrentVerdict() const { return m_Look ? m_Look->verdict : Verdict::Unknown; }
  // Shows or hides the label; a label that comes back appears on its anchor at once. A new
  // verdict refreshes the texts (only on change: the label rebuilds its text then).
  void Show(bool shown, Verdict verdict);

 private:
  struct Look {
    int step = 0;
    Verdict verdict = Verdict::Unknown;
  };
  engine::Ref<UIFollowUpLabel> m_Label;
  std::shared_ptr<Look> m_Look;
};
