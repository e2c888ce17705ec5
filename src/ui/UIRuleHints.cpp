/*
 * Shows rule hints one at a time during the race. The player's events, and the moment a player is
 * first watched, put hints in a queue; Update takes the front one, fades it in and out, then turns
 * to the next. The record of requested hints is static, so it is shared between instances and
 * outlives them until ForgetShown clears it.
 */
#include "ui/UIRuleHints.h"

#include <algorithm>
#include <array>

#include "course/Stage.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"
#include "tops/SpinningTopPlayer.h"

namespace {
std::array<bool, UIRuleHints::kHintCount>& Shown() {
  static std::array<bool, UIRuleHints::kHintCount> shown{};
  return shown;
}
}  // namespace

bool UIRuleHints::WasShown(Hint hint) {
  return Shown()[static_cast<size_t>(hint)];
}

void UIRuleHints::ForgetShown() {
  Shown().fill(false);
}

void UIRuleHints::Request(Hint hint) {
  if (WasShown(hint)) return;
  // Marked at once: a contact raised every frame must not queue the same line again.
  Shown()[static_cast<size_t>(hint)] = true;
  m_Queue.push_back(hint);
}

const std::string& UIRuleHints::TextOf(Hint hint) const {
  switch (hint) {
    case Hint::Smash:
      return m_SmashText;
    case Hint::FightLost:
      return m_FightLostText;
    case Hint::Colour:
      break;
  }
  return m_ColourText;
}

void UIRuleHints::Watch(SpinningTop::SpinningTopRacing& player) {
  // The two handles belong to one player, so the earlier player's callbacks must go before they
  // are overwritten.
  Unwatch();
  m_Player.Reset(&player);
  m_BlockedHandle = player.OnBlockedEvent.Add([this] { Request(Hint::Smash); });
  m_FightHandle = player.OnFightLostEvent.Add([this] { Request(Hint::FightLost); });
}

void UIRuleHints::Unwatch() {
  // A player already destroyed reads as null and has nothing left to remove, so calling this twice
  // does no harm.
  if (SpinningTop::SpinningTopRacing* player = m_Player.Get()) {
    player->OnBlockedEvent.Remove(m_BlockedHandle);
    player->OnFightLostEvent.Remove(m_FightHandle);
  }
  m_Player.Reset();
}

void UIRuleHints::OnDestroy() {
  Unwatch();
}

void UIRuleHints::Update() {
  const GameManager* game = GameManager::Instance();
  const bool racing = game && game->CurrentState() == GameManager::GameState::GameWait;
  // Tried again at each update until the stage has a player, and again once a watched player is
  // gone.
  if (racing && !m_Player.Get()) {
    const Stage* stage = game->m_Stage.Get();
    if (SpinningTop::SpinningTopPlayer* player = stage ? stage->Player() : nullptr) {
      Watch(*player);
      Request(Hint::Colour);
    }
  }
  engine::CanvasGroup* group = m_Group.Get();
  if (!m_Showing) {
    // Only during the race: a hint over the result screen would teach nothing.
    if (!racing || m_Queue.empty()) {
      if (group && group->Alpha() != 0.0f) group->SetAlpha(0.0f);
      // Hints dropped here stay marked, so they do not return in a later race unless ForgetShown
      // is called.
      if (!racing) m_Queue.clear();
      return;
    }
    m_Current = m_Queue.front();
    m_Queue.pop_front();
    m_Showing = true;
    m_Elapsed = 0;
    if (engine::RichTextLabel* text = m_Text.Get()) text->SetText(TextOf(m_Current));
    if (engine::SceneObject* swatch = m_Swatch.Get()) swatch->SetActive(m_Current == Hint::Colour);
  }
  m_Elapsed += GetWorld().GetTime().DeltaTime();
  // The floor keeps a fade time of zero from dividing by zero.
  const float fade = std::max(m_FadeTime, 1e-3f);
  const float in = std::clamp(m_Elapsed / fade, 0.0f, 1.0f);
  const float out = std::clamp((m_ShowTime - m_Elapsed) / fade, 0.0f, 1.0f);
  // With a show time of 3 and a fade of 0.5, alpha is 0.5 at 0.25 s (from in) and again at 2.75 s
  // (from out). Taking the smaller also covers a show time too short for two full fades.
  if (group) group->SetAlpha(std::min(in, out));
  // Leaving the race cuts the hint off at once, without its fade out.
  if (m_Elapsed >= m_ShowTime || !racing) {
    m_Showing = false;
    if (group) group->SetAlpha(0.0f);
  }
}
