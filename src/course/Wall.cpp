/*
 * Dresses a bridge's wall in its racer's colours and takes it away when the break area reports an
 * acquirer that may break it. Init supplies racer, level and section and subscribes to the area;
 * OnApproach then carries out the break, and OnDestroy stops the effect and unsubscribes.
 */
#include "course/Wall.h"

#include <memory>

#include "acquirers/IStageWallBreakAcquirer.h"
#include "course/CourseFeedback.h"
#include "course/StageSection.h"
#include "course/WallBreakArea.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "settings/BridgePasserData.h"

void Wall::Init(GameDefine::BridgePasser bridgePasser, int step, ::StageSection* stageSection) {
  m_StageSection = stageSection;
  m_BridgePasser = bridgePasser;
  m_DestructibleStep = step;
  if (m_BridgePasserData) m_Color = m_BridgePasserData->GetBridgePasserBaseColor(bridgePasser);

  // A negative racer value casts to a huge index, so the one bound check covers both ends. Each
  // renderer gets its own copy, which leaves the listed material untouched.
  const auto index = static_cast<size_t>(bridgePasser);
  if (index < m_MaterialList.size() && m_MaterialList[index]) {
    for (engine::MeshRenderer* renderer : m_ColorChangeTargetList)
      if (renderer)
        renderer->SetSharedMaterial(std::make_shared<engine::Material>(*m_MaterialList[index]));
  }

  // A nonzero handle means already subscribed, so a repeated Init cannot make one approach call
  // OnApproach twice.
  if (m_BreakArea && m_ApproachHandle == 0) {
    m_ApproachHandle = m_BreakArea->ApproachEvent.Add(
        [this](IStageWallBreakAcquirer& acquirer) { OnApproach(acquirer); });
  }
  if (m_LevelLabelPoint && !m_LevelLabel.Label()) m_LevelLabel.Take(m_LevelLabelPoint, step);
}

void Wall::OnApproach(IStageWallBreakAcquirer& acquirer) {
  // The area asks again every physics step, so a refusal only delays the break until the acquirer
  // qualifies.
  if (m_IsDestroyed || !acquirer.IsStageWallBreakAvailable(*this)) return;
  acquirer.OnStageWallBreakAcquisition(*this);
  m_LevelLabel.Release();
  Owner().SetActive(false);
  m_IsDestroyed = true;
  const engine::Vec3 effectPos =
      m_EffectPlayPoint ? m_EffectPlayPoint->Position() : GetTransform().Position();
  const engine::Vec3 shatterPos = m_WallBreakEffectPlayPoint
                                      ? m_WallBreakEffectPlayPoint->Position()
                                      : GetTransform().Position();
  m_BreakEffect = CourseFeedback::WallSmashed(effectPos, shatterPos, m_Color);
}

void Wall::OnDestroy() {
  if (Effect::EffectPlayer* effect = m_BreakEffect.Get()) CourseFeedback::StopQuietly(*effect);
  // The per-renderer material copies are owned by the renderers and go with
  // them.
  if (WallBreakArea* area = m_BreakArea.Get()) area->ApproachEvent.Remove(m_ApproachHandle);
}

void Wall::MaterialRePopInSection(GameDefine::BridgePasser bridgePasser, int count) {
  if (m_StageSection) m_StageSection->MaterialRePop(bridgePasser, count);
}
