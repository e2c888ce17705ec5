/*
 * Keeps one race clock and, for each top, the clock time at which it first reached each section.
 * Advance fills these records, PlayerLead compares them, and Scale turns the lead into a speed
 * factor. Before Start, Advance does nothing and the lead is 0.
 */
#include "tops/CatchUpPacing.h"

#include <algorithm>
#include <cmath>

namespace SpinningTop {

void CatchUpPacing::Configure(float strength, float easeStrength, float range) {
  m_Strength = strength;
  m_EaseStrength = easeStrength;
  m_Range = range;
}

void CatchUpPacing::Start(int sections) {
  const auto count = static_cast<size_t>(std::max(sections, 1));
  m_Clock = 0;
  m_ComReached.assign(count, -1.0f);
  m_PlayerReached.assign(count, -1.0f);
  m_ComReached[0] = m_PlayerReached[0] = 0;
  m_ComSection = m_PlayerSection = 0;
}

void CatchUpPacing::Advance(float dt, int comSection, int playerSection) {
  if (!Started()) return;
  if (dt > 0) m_Clock += dt;
  const int last = static_cast<int>(m_ComReached.size()) - 1;
  // Sections skipped in one step count as reached now.
  auto reach = [this, last](std::vector<float>& reached, int& at, int section) {
    // Capped so the index stays inside the record; a section behind the one reached skips the loop
    // and rewrites nothing.
    section = std::min(section, last);
    while (at < section) reached[static_cast<size_t>(++at)] = m_Clock;
  };
  reach(m_ComReached, m_ComSection, comSection);
  reach(m_PlayerReached, m_PlayerSection, playerSection);
}

float CatchUpPacing::PlayerLead() const {
  if (!Started()) return 0;
  const auto at = [](const std::vector<float>& v, int i) { return v[static_cast<size_t>(i)]; };
  if (m_PlayerSection == m_ComSection)
    return at(m_ComReached, m_ComSection) - at(m_PlayerReached, m_PlayerSection);
  // The one in front leads by at least the time since it passed the next start.
  if (m_PlayerSection > m_ComSection) return m_Clock - at(m_PlayerReached, m_ComSection + 1);
  // With the clock at 20, the player in section 1 and the computer past section 2's start at 14,
  // this gives -6.
  return -(m_Clock - at(m_ComReached, m_PlayerSection + 1));
}

float CatchUpPacing::Scale(float playerLead, float strength, float easeStrength, float range) {
  // The negated test also rejects a NaN range, before the division.
  if (!(range > 0) || !std::isfinite(playerLead)) return 1.0f;
  const float side = playerLead > 0 ? strength : easeStrength;
  if (!(side > 0)) return 1.0f;
  // Lead 2, range 4, strength 0.2 gives 1.1.
  return 1.0f + side * std::clamp(playerLead / range, -1.0f, 1.0f);
}

}  // namespace SpinningTop
