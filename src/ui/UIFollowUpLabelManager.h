#pragma once
// Hands out follow-up labels from a pool made from one template, takes them back, and orders
// and snaps the handed-out ones when the title opens.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/SingletonComponent.h"
#include "motion/SceneObjectPool.h"
#include "ui/UIFollowUpLabel.h"

class UIFollowUpLabelManager : public SingletonComponent<UIFollowUpLabelManager> {
 public:
  // Authored.
  std::string m_UiFollowUpLabelTemplate;  // template path of the label
  engine::Ref<engine::RectTransform> m_target;
  engine::Ref<engine::Camera> m_Camera;
  bool UsagePermission = true;

  // An active label placed under m_target, not yet initialised; false (label null) when labels
  // are not permitted or none could be made.
  bool TryGetLabel(UIFollowUpLabel*& label);
  // Back to the pool; the label's object goes inactive but stays under m_target.
  void Release(UIFollowUpLabel* target);
  // The first label handed out draws last, on top of the others.
  void ActiveLabelsSort();
  void ActiveLabelsForceFollowUp();
  // Shows or hides every label at once (their parent), handed out or not.
  void SetLabelsShown(bool shown);

  engine::Camera* Camera() const { return m_Camera.Get(); }
  SceneObjectPool<UIFollowUpLabel>* Pool() const { return m_Pool.get(); }

  void Awake() override;

 private:
  std::unique_ptr<SceneObjectPool<UIFollowUpLabel>> m_Pool;
};
