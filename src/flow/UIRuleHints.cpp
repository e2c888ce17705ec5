#include "flow/UIRuleHints.h"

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
  // ForgetShown can let a hint in again while older ones still wait, so the bound protects the
  // array.
  if (m_Queued < kHintCount) m_Queue[static_cast<size_t>(m_Queued++)] = hint;
}

const std::string& UIRuleHints::TextOf(Hint hint) const {
  switch (hint) {
    case Hint::Smash:
      return m_SmashText;
    case Hint::FightLost:
      return m_FightLostText;
    // Leaves the switch instead of returning, so a value outside the enum also gets a text.
    case Hint::Colour:
      break;
  }
  return m_ColourText;
}

void UIRuleHints::Watch(SpinningTop::SpinningTopRacing& player) {
  // Without this, a second call would lose the old handles and leave the previous player calling
  // this object.
  Unwatch();
  m_Player.Reset(&player);
  m_BlockedHandle = player.OnBlockedEvent.Add([this] { Request(Hint::Smash); });
  m_FightHandle = player.OnFightLostEvent.Add([this] { Request(Hint::FightLost); });
}

void UIRuleHints::Unwatch() {
  if (SpinningTop::SpinningTopRacing* player = m_Player.Get()) {
    player->OnBlockedEvent.Remove(m_BlockedHandle);
    player->OnFightLostEvent.Remove(m_FightHandle);
  }
  m_Player.Reset();
}

void UIRuleHints::OnDestroy() {
  Unwatch();
}

void UIRuleHints::Start() {
  // Room for the longest line now, not when the first hint shows in the race.
  if (engine::RichTextLabel* text = m_Text.Get()) {
    for (Hint hint : {Hint::Colour, Hint::Smash, Hint::FightLost}) {
      text->SetText(TextOf(hint));
      text->ForceMeshUpdate();
    }
    text->SetText({});
  }
}

void UIRuleHints::Update() {
  // Faded out rather than switched off, as the hints themselves are.
  if (engine::CanvasGroup* banner = m_Banner.Get())
    banner->SetAlpha(WasShown(Hint::Colour) ? 0 : 1);
  const GameManager* game = GameManager::Instance();
  const bool racing = game && game->CurrentState() == GameManager::GameState::GameWait;
  // Listening from the moment the stage exists, so the race itself subscribes nothing.
  if (!m_Player.Get() && game) {
    const Stage* stage = game->m_Stage.Get();
    if (SpinningTop::SpinningTopPlayer* player = stage ? stage->Player() : nullptr) Watch(*player);
  }
  if (racing && !m_RaceStarted) {
    m_RaceStarted = true;
    Request(Hint::Colour);
  }
  engine::CanvasGroup* group = m_Group.Get();
  if (!m_Showing) {
    // Only during the race: a hint over the result screen would teach nothing.
    if (!racing || m_Queued == 0) {
      if (group && group->Alpha() != 0.0f) group->SetAlpha(0.0f);
      if (!racing) m_Queued = 0;
      return;
    }
    m_Current = m_Queue[0];
    for (int i = 1; i < m_Queued; ++i)
      m_Queue[static_cast<size_t>(i - 1)] = m_Queue[static_cast<size_t>(i)];
    --m_Queued;
    m_Showing = true;
    m_Elapsed = 0;
    if (engine::RichTextLabel* text = m_Text.Get()) text->SetText(TextOf(m_Current));
    if (engine::SceneObject* swatch = m_Swatch.Get()) swatch->SetActive(m_Current == Hint::Colour);
  }
  m_Elapsed += GetWorld().GetTime().DeltaTime();
  const float fade = std::max(m_FadeTime, 1e-3f);
  const float in = std::clamp(m_Elapsed / fade, 0.0f, 1.0f);
  const float out = std::clamp((m_ShowTime - m_Elapsed) / fade, 0.0f, 1.0f);
  if (group) group->SetAlpha(std::min(in, out));
  if (m_Elapsed >= m_ShowTime || !racing) {
    m_Showing = false;
    if (group) group->SetAlpha(0.0f);
  }
}
