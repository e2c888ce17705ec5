#pragma once
// Teaches the rules the first time they matter, one short line at a time over a dark backing:
// the player's colour when the first race starts, that a higher level smashes when the player's
// top first meets a wall or an enemy it cannot beat, and that the loser of a fight drops to the
// first level after the first lost fight. Each is shown once per launch.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/CanvasGroup.h"

namespace SpinningTop {
class SpinningTopRacing;
}

class UIRuleHints : public engine::Behaviour {
 public:
  enum class Hint : int { Colour = 0, Smash = 1, FightLost = 2 };
  static constexpr int kHintCount = 3;

  // Authored.
  engine::Ref<engine::RichTextLabel> m_Text;
  // The line and its backing; faded in and out as one.
  engine::Ref<engine::CanvasGroup> m_Group;
  // Shown beside the colour hint in the player's colour; hidden for the others.
  engine::Ref<engine::SceneObject> m_Swatch;
  // Optional: the race screen's standing line that says what the colour hint teaches; it goes
  // for good once that hint has been shown.
  engine::Ref<engine::CanvasGroup> m_Banner;
  float m_ShowTime = 3.5f;
  float m_FadeTime = 0.25f;
  std::string m_ColourText = "grab the gems of your colour";
  std::string m_SmashText = "higher level smashes";
  std::string m_FightLostText = "the loser of a fight drops to Lv.1";

  // Which hints this launch has already shown; kept across races.
  static bool WasShown(Hint hint);
  static void ForgetShown();

  // Queues `hint` unless it was shown already in this launch.
  void Request(Hint hint);
  // The hint on screen (or fading), if any.
  bool IsShowing() const { return m_Showing; }
  Hint Current() const { return m_Current; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Watch(SpinningTop::SpinningTopRacing& player);
  void Unwatch();
  const std::string& TextOf(Hint hint) const;

  engine::Ref<SpinningTop::SpinningTopRacing> m_Player;
  engine::EventHandle m_BlockedHandle = 0;
  engine::EventHandle m_FightHandle = 0;
  // Each hint is queued at most once a launch, so three places are enough.
  std::array<Hint, kHintCount> m_Queue{};
  int m_Queued = 0;
  bool m_RaceStarted = false;
  Hint m_Current = Hint::Colour;
  bool m_Showing = false;
  float m_Elapsed = 0;
};
