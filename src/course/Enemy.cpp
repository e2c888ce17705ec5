/*
 * Runs an enemy from set-up to removal. Init subscribes to the break area, whose enter event
 * decides on a recoil while its stay event decides on the knock-off. In a knock-off the acquirer
 * pays first, then the label is released, the blow-off popup starts, and the blocking part and the
 * break area are switched off. Update hides the whole object once that popup has ended.
 */
#include "course/Enemy.h"

#include "acquirers/IStageEnemyBreakAcquirer.h"
#include "course/CourseFeedback.h"
#include "course/EnemyBreakArea.h"
#include "course/StageSection.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "motion/ObjectPopup.h"
#include "settings/StepDataTable.h"
#include "tops/SpinningTopScaler.h"
#include "ui/Texts.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelManager.h"
#include "util/ComponentExtension.h"

void Enemy::Awake() {
  // The bridge may call Init before the enemy woke (it is built inside a
  // template); the set-up must come first either way, so that the scaler keeps
  // the template size as its default.
  if (m_IsSetUp) return;
  m_IsSetUp = true;
  if (m_Scaler) m_Scaler->Init();
  if (m_BlowOffStaging) m_BlowOffStaging->Init();
  if (m_KnockBackStaging) m_KnockBackStaging->Init();
}

void Enemy::Init(GameDefine::BridgePasser bridgePasser, int step, ::StageSection* stageSection) {
  Awake();
  m_StageSection = stageSection;
  m_BridgePasser = bridgePasser;
  m_DestructibleStep = step;

  // The handle is zero until the first subscription, so a second Init does not make every approach
  // count twice.
  if (m_BreakArea && m_EnterHandle == 0) {
    m_EnterHandle = m_BreakArea->ApproachEnterEvent.Add(
        [this](IStageEnemyBreakAcquirer& acquirer) { OnApproachEnter(acquirer); });
    m_StayHandle = m_BreakArea->ApproachStayEvent.Add(
        [this](IStageEnemyBreakAcquirer& acquirer) { OnApproachStay(acquirer); });
  }

  const StepDataTable::Data* row = nullptr;
  StepDataTable* table = StepDataTable::Instance();
  // A step with no row in the table leaves the scale as it was.
  if (m_Scaler && table && table->TryGetDataFromLevel(step, row))
    m_Scaler->SetScale(row->SizeMagnification);

  m_LevelLabel.Take(m_LevelLabelPoint, m_DestructibleStep);
}

void Enemy::Update() {
  // With no blow-off popup the enemy is hidden on its first update after being destroyed.
  if (m_IsDestroyed && !(m_BlowOffStaging && m_BlowOffStaging->IsPopup())) {
    ComponentExtension::SetSceneObjectActive(*this, false);
  }
  if (m_RotRoot) m_RotRoot->Rotate({0, m_RotSpeed * GetWorld().GetTime().DeltaTime(), 0});
}

void Enemy::OnApproachEnter(IStageEnemyBreakAcquirer& acquirer) {
  // A refusal, or an enemy already destroyed, leads on to the recoil; a recoil still playing is
  // not restarted.
  if (!m_IsDestroyed && acquirer.IsStageEnemyBreakAvailable(*this)) return;
  if (m_KnockBackStaging && !m_KnockBackStaging->IsPopup()) m_KnockBackStaging->StartPopup();
}

void Enemy::OnApproachStay(IStageEnemyBreakAcquirer& acquirer) {
  // The stay event repeats while the acquirer remains inside, so the destroyed flag is what keeps
  // the cost from being paid twice.
  if (m_IsDestroyed || !acquirer.IsStageEnemyBreakAvailable(*this)) return;
  acquirer.OnStageEnemyBreakAcquisition(*this);
  m_LevelLabel.Release();
  if (m_BlowOffStaging) {
    // At random the flight goes to the other side, by mirroring the x of the popup's stop position
    // before it starts.
    if (engine::Random::Range(0, 2) == 1) {
      auto stop = m_BlowOffStaging->StopTransData();
      stop.Pos.x = -stop.Pos.x;
      m_BlowOffStaging->SetStopTransData(stop);
    }
    m_BlowOffStaging->StartPopup();
  }
  if (m_BlockArea) m_BlockArea->SetActive(false);
  if (EnemyBreakArea* area = m_BreakArea.Get())
    ComponentExtension::SetSceneObjectActive(*area, false);
  m_IsDestroyed = true;
  CourseFeedback::EnemyKnockedOff(m_EffectPlayPoint ? m_EffectPlayPoint->Position()
                                                    : GetTransform().Position());
}

void Enemy::OnDestroy() {
  // The reference reads null once the area is gone, so the handles are given back only to an area
  // that still exists.
  if (EnemyBreakArea* area = m_BreakArea.Get()) {
    area->ApproachEnterEvent.Remove(m_EnterHandle);
    area->ApproachStayEvent.Remove(m_StayHandle);
  }
}

void Enemy::MaterialRePopInSection(GameDefine::BridgePasser bridgePasser, int count) {
  if (m_StageSection) m_StageSection->MaterialRePop(bridgePasser, count);
}
