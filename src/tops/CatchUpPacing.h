#pragma once
// The computer's catch-up: how many seconds the player's top is ahead of it along the course,
// told by when each top first reached each section's start, and the pace that follows. Section
// starts only, because the wandering while gathering inside a section is no progress, and a top
// thrown back keeps what it reached.
#include <vector>

namespace SpinningTop {

class CatchUpPacing {
 public:
  // `strength` pushes while behind, `easeStrength` eases off while ahead; both 0 turns it off.
  void Configure(float strength, float easeStrength, float range);
  bool Enabled() const { return m_Strength > 0 || m_EaseStrength > 0; }
  // A race over `sections` sections begins; both tops stand in the first. Sizes the record, so
  // that race frames allocate nothing.
  void Start(int sections);
  bool Started() const { return !m_ComReached.empty(); }
  // `dt` more seconds of racing, and the sections the tops stand in now.
  void Advance(float dt, int comSection, int playerSection);
  int ComSection() const { return m_ComSection; }
  int PlayerSection() const { return m_PlayerSection; }
  // Seconds the player's top is ahead (negative: behind).
  float PlayerLead() const;
  // The pace multiplier for the present lead.
  float Scale() const { return Scale(PlayerLead(), m_Strength, m_EaseStrength, m_Range); }
  // 1 + strength at `range` seconds or more behind the player, 1 - easeStrength at `range` or
  // more ahead, linear between; 1 when off.
  static float Scale(float playerLead, float strength, float easeStrength, float range);

 private:
  float m_Strength = 0;
  float m_EaseStrength = 0;
  float m_Range = 1;
  float m_Clock = 0;
  std::vector<float> m_ComReached;
  std::vector<float> m_PlayerReached;
  int m_ComSection = 0;
  int m_PlayerSection = 0;
};

}  // namespace SpinningTop
