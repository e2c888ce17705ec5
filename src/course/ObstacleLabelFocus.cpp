/*
 * Walks the bridge objects of every section each frame, hides the labels that do not qualify at
 * once, and collects the others with their z. The collected ones are sorted, the first
 * m_ShownCount are shown and the rest hidden. Those hidden ones get a fresh verdict as well, so
 * they are up to date when their turn comes.
 */
#include "course/ObstacleLabelFocus.h"

#include <algorithm>

#include "course/IBridgeObject.h"
#include "course/ObstacleLabel.h"
#include "course/Stage.h"
#include "course/StageBridge.h"
#include "course/StageSection.h"
#include "engine/core/SceneObject.h"
#include "tops/SpinningTopPlayer.h"

void ObstacleLabelFocus::Update() {
  const Stage* stage = m_Stage.Get();
  if (!stage) return;
  const SpinningTop::SpinningTopPlayer* player = stage->Player();
  const float topZ = player ? player->GetTransform().Position().z : 0.0f;
  const int level = player ? player->CurrentStep() : 0;
  // Only while the player races: on the title and the result they would sit on the logo and cards.
  const bool racing = player && player->IsActive();
  m_Ahead.clear();
  for (StageSection* section : stage->StageSectionList()) {
    if (!section) continue;
    for (StageBridge* bridge : section->BridgeList()) {
      if (!bridge) continue;
      const bool own = bridge->BridgeData().BridgePasser() == GameDefine::BridgePasser::Player;
      for (IBridgeObject* object : bridge->ObjectList()) {
        ObstacleLabel* label = object ? object->LevelLabel() : nullptr;
        if (!label || !label->Label()) continue;
        const float z = object->SceneObject().GetTransform().Position().z;
        // With the top at z 10 and a margin of 0.5, an obstacle at 9.6 still counts as ahead and
        // one at 9.4 does not.
        if (own && racing && !object->IsDestroyed() && z > topZ - m_PassedMargin)
          m_Ahead.push_back({z, object});
        else
          label->Show(false, label->CurrentVerdict());
      }
    }
  }
  std::sort(m_Ahead.begin(), m_Ahead.end(),
            [](const Ahead& a, const Ahead& b) { return a.z < b.z; });
  // Clamped first, because a negative count would turn into a huge size_t and show every label.
  const size_t shown = static_cast<size_t>(std::max(0, m_ShownCount));
  for (size_t i = 0; i < m_Ahead.size(); ++i) {
    IBridgeObject& object = *m_Ahead[i].object;
    // An equal level is not enough: a top at level 5 smashes step 4 but is blocked by step 5.
    const auto verdict = level > object.DestructibleStep() ? ObstacleLabel::Verdict::Smash
                                                           : ObstacleLabel::Verdict::Blocked;
    object.LevelLabel()->Show(i < shown, verdict);
  }
}
